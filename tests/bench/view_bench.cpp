// Cost of drawing the waveform view in host CPU time: a 100,000,000-byte
// buffer in bar mode (640 samples of it are shown), a 600-byte range in line
// mode, and the costliest line mode, long lines in every column. Goal: each
// under 1 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "core/edit_state.h"
#include "machine/machine.h"
#include "ui/vga.h"
#include "ui/view.h"

namespace {

namespace fs = std::filesystem;

// A headless machine in mode 12h with an edit buffer of random samples.
struct ViewScreen {
    fs::path folder = fs::temp_directory_path() / "sondax_view_bench";
    std::unique_ptr<machine::Machine> machine;

    explicit ViewScreen(uint32_t buffer_bytes)
    {
        fs::create_directories(folder);
        machine::Options options;
        options.virtual_time = true;
        options.card = machine::CardModel::None;
        options.start_directory = folder.string();
        options.console = [](const std::string&) {};
        machine = std::make_unique<machine::Machine>(options, nullptr, nullptr);
        platform::install(machine.get());
        ResetEditState();
        GraphMode(0x12);
        ES.VOCp = static_cast<uint8_t*>(std::malloc(buffer_bytes));
        ES.VOClength = ES.VOClast = buffer_bytes;
        std::mt19937 random(7);
        for (uint32_t i = 0; i < buffer_bytes; i += 4) {
            const uint32_t bytes = random();
            for (uint32_t k = 0; k < 4 && i + k < buffer_bytes; ++k) ES.VOCp[i + k] = static_cast<uint8_t>(bytes >> 8 * k);
        }
        ES.Auss0 = buffer_bytes / 4;  // half the view is marked
        ES.Auss1 = buffer_bytes / 4 * 3;
    }
    ~ViewScreen()
    {
        ResetEditState();
        platform::install(nullptr);
        machine.reset();
        fs::remove_all(folder);
    }
};

void Draw(benchmark::State& state, uint32_t buffer_bytes, uint32_t start, uint32_t end)
{
    ViewScreen screen(buffer_bytes);
    for (auto _ : state) VOCdisp(start, end, 0);
}

void BM_VOCdispBars100MB(benchmark::State& state) { Draw(state, 100000000, 0, 100000000); }
void BM_VOCdispLines600Bytes(benchmark::State& state) { Draw(state, 100000, 1000, 1600); }
void BM_VOCdispLines5999Bytes(benchmark::State& state) { Draw(state, 100000, 1000, 6999); }

BENCHMARK(BM_VOCdispBars100MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VOCdispLines600Bytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VOCdispLines5999Bytes)->Unit(benchmark::kMillisecond);

}  // namespace
