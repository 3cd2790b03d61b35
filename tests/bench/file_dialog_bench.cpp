// The file browser: opening it on a folder of 399 sound files with their
// descriptions (reading the directory and drawing the dialog and the list),
// and loading and saving one hour of sound at 22,050 Hz (79,380,000 bytes)
// through it in the real executable, against SoX converting the same file.
// tools/bench_file_dialog.sh prints the figures and ratios.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "files/current_dir.h"
#include "files/dir_listing.h"
#include "files/file_dialog_screen.h"
#include "files/file_filter.h"
#include "tests/bench/bench_machine.h"
#include "tests/e2e/file_dialog_steps.h"

namespace {

constexpr int FolderFiles = 399;
constexpr uint32_t HourBytes = 79380000;  // 3600 s at 22,050 Hz, mono

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A folder of 399 sounds, each with its description file.
struct SoundFolder : BenchMachine {
    SoundFolder()
        : BenchMachine("file_dialog", machine::CardModel::None)
    {
        for (int i = 0; i < FolderFiles; ++i) {
            const std::string name = "SOUND" + std::to_string(100 + i);
            WriteFile(folder / (name + ".VOC"), std::string(20000 + i, '\x80'));
            WriteFile(folder / (name + "._OC"),
                      "Description of sound " + std::to_string(i) + std::string(12, ' ') + '\0');
        }
        std::snprintf(ES.Drive, sizeof ES.Drive, "C:");
    }
};

void Draw(const Listing& listing)
{
    DrawFileDialog(FileMode::Load);
    ShowListing(listing, 0);
    ToggleOptionHighlights();
}

// Reading the directory and drawing the dialog, as the dialog opens.
void BM_DialogOpen399Files(benchmark::State& state)
{
    SoundFolder bench;
    Listing listing;
    for (auto _ : state) {
        ReadListing(CurrentDirectory(), OptionOf(ES.Fileliste.Filter).mask, listing);
        Draw(listing);
        benchmark::DoNotOptimize(listing.count);
    }
    if (listing.count != MaxListEntries) state.SkipWithError("the listing is not full");
}

// The two parts alone: the directory (mostly the emulated DOS's host file
// calls) and the drawing.
void BM_DialogList399Files(benchmark::State& state)
{
    SoundFolder bench;
    Listing listing;
    for (auto _ : state) ReadListing(CurrentDirectory(), OptionOf(ES.Fileliste.Filter).mask, listing);
}

void BM_DialogDraw399Files(benchmark::State& state)
{
    SoundFolder bench;
    Listing listing;
    ReadListing(CurrentDirectory(), OptionOf(ES.Fileliste.Filter).mask, listing);
    for (auto _ : state) Draw(listing);
}

// A working directory with a settings file for an edit buffer of an hour,
// the panel picture and the hour as HOUR.VOC (written by SoX) and HOUR.RAW.
struct HourFolder {
    std::filesystem::path folder;
    bool ready = false;

    HourFolder()
        : folder(std::filesystem::temp_directory_path() / ("sondax-bench-dialog-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(folder);
        WriteFile(folder / "SONDAX.INI",
                  "EditSize=79400000\nBufferSize=1000\nDrive=c:\nINSoundCard=none\n"
                  "OUTSoundCard=none\n");
        std::filesystem::copy_file(SONDAX_BINARY_DIR "/sondax.000", folder / "sondax.000");
        std::string raw(HourBytes, '\0');
        for (uint32_t i = 0; i < HourBytes; ++i) raw[i] = static_cast<char>(128 + 100 * ((i / 50) % 2) - 50);
        WriteFile(folder / "HOUR.RAW", raw);
        ready = std::system(("cd '" + folder.string()
                             + "' && sox -t raw -r 22050 -e unsigned -b 8 -c 1 HOUR.RAW HOUR.VOC 2>/dev/null")
                                .c_str())
            == 0;
        WriteFile(folder / "start.txt", "dump d.txt\n");
        WriteFile(folder / "load.txt", e2e::LoadSteps(folder, "HOUR.VOC") + "dump d.txt\n");
        WriteFile(folder / "save.txt",
                  e2e::LoadSteps(folder, "HOUR.VOC") + e2e::SaveNewSteps("SAVED.VOC", true) + "dump d.txt\n");
    }
    ~HourFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    bool run(const std::string& command) const
    {
        return std::system(("cd '" + folder.string() + "' && " + command + " >/dev/null 2>&1").c_str()) == 0;
    }
};

HourFolder& Hour()
{
    static HourFolder hour;
    return hour;
}

void Count(benchmark::State& state) { state.SetBytesProcessed(int64_t{HourBytes} * state.iterations()); }

// The executable with a script: start-up and quit alone, with a load of the
// hour through the dialog, and with the load and a save through the dialog.
void RunEditor(benchmark::State& state, const char* script)
{
    HourFolder& hour = Hour();
    if (!hour.ready) return state.SkipWithError("sox could not make the hour");
    for (auto _ : state) {
        if (!hour.run("'" SONDAX_BINARY_DIR "/sondax' --headless --script " + std::string(script)))
            state.SkipWithError("sondax failed");
    }
    Count(state);
}

void BM_DialogEditorStart(benchmark::State& state) { RunEditor(state, "start.txt"); }
void BM_DialogEditorLoad(benchmark::State& state) { RunEditor(state, "load.txt"); }
void BM_DialogEditorLoadSave(benchmark::State& state) { RunEditor(state, "save.txt"); }

void BM_DialogSoxRead(benchmark::State& state)
{
    HourFolder& hour = Hour();
    if (!hour.ready) return state.SkipWithError("sox could not make the hour");
    for (auto _ : state)
        if (!hour.run("sox HOUR.VOC -t raw -e unsigned -b 8 SOX.RAW")) state.SkipWithError("sox failed");
    Count(state);
}

void BM_DialogSoxWrite(benchmark::State& state)
{
    HourFolder& hour = Hour();
    if (!hour.ready) return state.SkipWithError("sox could not make the hour");
    for (auto _ : state)
        if (!hour.run("sox -t raw -r 22050 -e unsigned -b 8 -c 1 HOUR.RAW SOX.VOC")) state.SkipWithError("sox failed");
    Count(state);
}

}  // namespace

BENCHMARK(BM_DialogOpen399Files)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogList399Files)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogDraw399Files)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogEditorStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_DialogEditorLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_DialogEditorLoadSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_DialogSoxRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_DialogSoxWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
