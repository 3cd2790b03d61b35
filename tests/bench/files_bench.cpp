// Loading and saving one hour of sound at 22,050 Hz (79,380,000 bytes):
// VOCload and VOCsave against a plain read and write of the same bytes and
// against SoX converting the same file. tools/bench_files.sh prints the
// ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "files/voc.h"
#include "machine/machine.h"
#include "platform/pc.h"
#include "state/edit_state.h"

namespace {

constexpr uint32_t HourBytes = 79380000;  // 3600 s at 22,050 Hz, mono
constexpr uint32_t HourRateHz = 22050;

// One folder as drive C: with the sound saved once as HOUR.VOC and as
// HOUR.RAW, an edit buffer holding it, and a second buffer for the plain
// reads. Made at first use, kept for the whole run.
struct HourOfSound {
    std::filesystem::path folder;
    std::unique_ptr<machine::Machine> pc;
    std::vector<uint8_t> plain;

    HourOfSound()
    {
        folder = std::filesystem::temp_directory_path() / ("sondax-bench-files-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        machine::Options options;
        options.virtual_time = true;
        options.card = machine::CardModel::None;
        options.drives[2] = folder.string();
        options.start_directory = folder.string();
        pc = std::make_unique<machine::Machine>(options, nullptr, nullptr);
        platform::install(pc.get());
        ResetEditState();
        ES.VOClength = HourBytes + 4096;
        ES.VOCp = static_cast<uint8_t*>(std::malloc(ES.VOClength));
        for (uint32_t i = 0; i < ES.VOClength; ++i) ES.VOCp[i] = static_cast<uint8_t>(128 + 100 * ((i / 50) % 2) - 50);
        ES.Stereo = 0;
        ES.SaveHeader = 1;
        VOCsave("C:\\HOUR.VOC", 0, HourBytes, HourRateHz);
        ES.SaveHeader = 0;
        VOCsave("C:\\HOUR.RAW", 0, HourBytes, HourRateHz);
        ES.SaveHeader = 1;
        plain.resize(ES.VOClength, 0);
    }
    ~HourOfSound()
    {
        ResetEditState();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string path(const char* name) const { return (folder / name).string(); }
};

HourOfSound& Hour()
{
    static HourOfSound hour;
    return hour;
}

void Count(benchmark::State& state) { state.SetBytesProcessed(int64_t{HourBytes} * state.iterations()); }

void BM_FilesVocLoad(benchmark::State& state)
{
    Hour();
    for (auto _ : state) {
        ES.Ferste = 0;
        VOCload("C:\\HOUR.VOC");
        benchmark::DoNotOptimize(ES.VOCp[HourBytes - 1]);
    }
    Count(state);
}

void BM_FilesVocSave(benchmark::State& state)
{
    Hour();
    for (auto _ : state) VOCsave("C:\\SAVED.VOC", 0, HourBytes, HourRateHz);
    Count(state);
}

void BM_FilesPlainRead(benchmark::State& state)
{
    HourOfSound& hour = Hour();
    for (auto _ : state) {
        std::FILE* file = std::fopen(hour.path("HOUR.VOC").c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(hour.plain.data(), 1, hour.plain.size(), file));
        std::fclose(file);
    }
    Count(state);
}

void BM_FilesPlainWrite(benchmark::State& state)
{
    HourOfSound& hour = Hour();
    for (auto _ : state) {
        std::FILE* file = std::fopen(hour.path("PLAIN.VOC").c_str(), "wb");
        std::fwrite(ES.VOCp, 1, HourBytes + 32, file);
        std::fclose(file);
    }
    Count(state);
}

// SoX reading the file (VOC to raw) and writing it (raw to VOC).
void RunSox(benchmark::State& state, const std::string& arguments)
{
    if (std::system("command -v sox >/dev/null 2>&1") != 0) {
        state.SkipWithError("sox is not installed");
        return;
    }
    for (auto _ : state) {
        if (std::system(("sox " + arguments).c_str()) != 0) state.SkipWithError("sox failed");
    }
    Count(state);
}

void BM_FilesSoxRead(benchmark::State& state)
{
    HourOfSound& hour = Hour();
    RunSox(state, "'" + hour.path("HOUR.VOC") + "' -t raw -e unsigned -b 8 '" + hour.path("SOX.RAW") + "'");
}

void BM_FilesSoxWrite(benchmark::State& state)
{
    HourOfSound& hour = Hour();
    RunSox(state,
           "-t raw -r 22050 -e unsigned -b 8 -c 1 '" + hour.path("HOUR.RAW") + "' '" + hour.path("SOX.VOC") + "'");
}

}  // namespace

BENCHMARK(BM_FilesVocLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilesPlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilesVocSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilesPlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilesSoxRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_FilesSoxWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
