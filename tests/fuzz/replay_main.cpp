// Runs every fuzz entry point without libFuzzer: its seeds and a few
// thousand random mutations of them, the same every run. With
// --write-seeds DIR it writes the seeds as a corpus for the fuzzers
// (DIR/voc, DIR/wav, DIR/picture, ...) instead.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/fuzz/fuzz_entry.h"
#include "tests/fuzz/host_entry.h"
#include "tests/fuzz/input_entry.h"
#include "tests/fuzz/seeds.h"

namespace {

constexpr int MutationsPerSeed = 200;

using Entry = int (*)(const uint8_t*, size_t);

// Each fuzzer: its corpus folder, seeds and entry point.
struct Reader {
    const char* kind;
    std::vector<Bytes> (*seeds)();
    Entry entry;
};

constexpr Reader Readers[] = {
    {"voc", VocSeeds, FuzzVocLoad},
    {"wav", WavSeeds, FuzzWavLoad},
    {"sndfile", SndfileSeeds, FuzzSndfileLoad},
    {"picture", PictureSeeds, FuzzPanelPicture},
    {"settings", SettingsSeeds, FuzzSettings},
    {"descriptions", DescriptionSeeds, FuzzDescriptions},
    {"script", ScriptSeeds, FuzzScript},
    {"dos_paths", DosPathSeeds, FuzzDosPaths},
};

// The edits a fuzzer makes: bits flipped, bytes set to telling values,
// lengths made huge, bytes cut out or added, the file cut short.
void Mutate(Bytes& file, std::mt19937& random)
{
    static constexpr uint8_t telling[] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x7F, 0x80, 0xFE, 0xFF};
    auto at = [&] { return std::uniform_int_distribution<size_t>(0, file.empty() ? 0 : file.size() - 1)(random); };
    switch (random() % 6) {
    case 0:
        if (!file.empty()) file[at()] ^= static_cast<uint8_t>(1u << (random() % 8));
        break;
    case 1:
        if (!file.empty()) file[at()] = telling[random() % sizeof telling];
        break;
    case 2:
        for (int i = 0, from = static_cast<int>(at()); i < 4 && from + i < static_cast<int>(file.size()); ++i)
            file[from + i] = 0xFF;
        break;
    case 3:
        if (!file.empty()) file.erase(file.begin() + static_cast<long>(at()));
        break;
    case 4:
        file.insert(file.begin() + static_cast<long>(file.empty() ? 0 : at()), static_cast<uint8_t>(random()));
        break;
    default: file.resize(file.empty() ? 0 : at()); break;
    }
}

int Replay(const std::vector<Bytes>& seeds, Entry entry, std::mt19937& random)
{
    int runs = 0;
    for (const Bytes& seed : seeds) {
        entry(seed.data(), seed.size());
        ++runs;
        Bytes file = seed;
        for (int i = 0; i < MutationsPerSeed; ++i, ++runs) {
            if (i % 50 == 0) file = seed;  // start over now and then
            const int edits = 1 + static_cast<int>(random() % 3);
            for (int e = 0; e < edits; ++e) Mutate(file, random);
            entry(file.data(), file.size());
        }
    }
    return runs;
}

void WriteSeeds(const std::filesystem::path& folder, const char* kind, const std::vector<Bytes>& seeds)
{
    std::filesystem::create_directories(folder / kind);
    for (size_t i = 0; i < seeds.size(); ++i) {
        std::ofstream out(folder / kind / ("seed" + std::to_string(i)), std::ios::binary);
        out.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write-seeds") == 0) {
        for (const Reader& reader : Readers) WriteSeeds(argv[2], reader.kind, reader.seeds());
        return 0;
    }
    std::mt19937 random(20240601);
    int runs = 0;
    for (const Reader& reader : Readers) runs += Replay(reader.seeds(), reader.entry, random);
    // Each sound reader also gets the other kind's files.
    runs += Replay(VocSeeds(), FuzzWavLoad, random) + Replay(WavSeeds(), FuzzVocLoad, random);
    std::printf("%d inputs loaded without a fault\n", runs);
    return 0;
}
