// Cost of drawing the waveform view in host CPU time: a 100,000,000-byte
// buffer in bar mode (640 samples of it are shown), a 600-byte range in line
// mode, and the costliest line mode, long lines in every column. Goal: each
// under 1 ms of CPU time; cpu_per_goal is the CPU time of one drawing as a
// ratio to that goal. Full-scale noise is the worst case (bars of 128 rows on
// average); a tone at a quarter of full scale is a typical recording.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>

#include "state/edit_state.h"
#include "machine/machine.h"
#include "tests/bench/bench_machine.h"
#include "ui/vga_draw.h"
#include "ui/view.h"

namespace {

namespace fs = std::filesystem;

// A headless machine in mode 12h with an edit buffer of random samples.
struct ViewScreen : BenchMachine {
    enum class Signal { Noise, QuarterTone };

    ViewScreen(uint32_t buffer_bytes, Signal signal)
        : BenchMachine("view", machine::CardModel::None)
    {
        ES.VOCp = static_cast<uint8_t*>(std::malloc(buffer_bytes));
        ES.VOClength = ES.VOClast = buffer_bytes;
        if (signal == Signal::Noise) FillNoise(buffer_bytes);
        else FillTone(buffer_bytes);
        ES.Auss0 = buffer_bytes / 4;  // half the view is marked
        ES.Auss1 = buffer_bytes / 4 * 3;
    }
    static void FillNoise(uint32_t bytes)
    {
        std::mt19937 random(7);
        for (uint32_t i = 0; i < bytes; ++i) ES.VOCp[i] = static_cast<uint8_t>(random());
    }
    // 440 Hz at 22050 Hz, amplitude 32 about the middle.
    static void FillTone(uint32_t bytes)
    {
        uint8_t period[22050];
        for (int i = 0; i < 22050; ++i)
            period[i] = static_cast<uint8_t>(128 + 32 * std::sin(i * 2 * M_PI * 440 / 22050));
        for (uint32_t i = 0; i < bytes; ++i) ES.VOCp[i] = period[i % 22050];
    }
};

using Signal = ViewScreen::Signal;

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void Draw(benchmark::State& state, uint32_t buffer_bytes, Signal signal, uint32_t start, uint32_t end)
{
    constexpr double GoalSeconds = 1e-3;
    ViewScreen screen(buffer_bytes, signal);
    const double cpu_start = ThreadCpuSeconds();
    for (auto _ : state) VOCdisp(start, end, Panel::Keep);
    const double cpu_each = (ThreadCpuSeconds() - cpu_start) / static_cast<double>(state.iterations());
    state.counters["cpu_per_goal"] = cpu_each / GoalSeconds;
}

void BM_VOCdispBars100MBNoise(benchmark::State& state) { Draw(state, 100000000, Signal::Noise, 0, 100000000); }
void BM_VOCdispBars100MBTone(benchmark::State& state) { Draw(state, 100000000, Signal::QuarterTone, 0, 100000000); }
void BM_VOCdispLines600Bytes(benchmark::State& state) { Draw(state, 100000, Signal::Noise, 1000, 1600); }
void BM_VOCdispLines5999BytesNoise(benchmark::State& state) { Draw(state, 100000, Signal::Noise, 1000, 6999); }
void BM_VOCdispLines5999BytesTone(benchmark::State& state) { Draw(state, 100000, Signal::QuarterTone, 1000, 6999); }

BENCHMARK(BM_VOCdispBars100MBNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VOCdispBars100MBTone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VOCdispLines600Bytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VOCdispLines5999BytesNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VOCdispLines5999BytesTone)->Unit(benchmark::kMillisecond);

}  // namespace
