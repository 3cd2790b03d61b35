// Cost of the screen layer's big drawings: loading the panel picture, the
// largest dialog box and the full parameter box with its sliders. Each also
// reports its cost in frame conversions ("frames": time of one call divided
// by the time of one 640 x 480 frame_to_rgb, both in CPU time of the thread),
// the work a host does for every presented frame.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "state/edit_state.h"
#include "machine/frame.h"
#include "machine/machine.h"
#include "tests/bench/bench_machine.h"
#include "ui/panel.h"
#include "ui/pcx.h"
#include "ui/vga_draw.h"
#include "ui/widgets.h"

namespace {

namespace fs = std::filesystem;

// CPU time of this thread: steadier than wall time on a busy machine.
double thread_cpu_ns()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// A headless machine with the built panel picture in its current directory.
struct Screen : BenchMachine {
    Screen()
        : BenchMachine("ui", machine::CardModel::None)
    {
        fs::copy_file(fs::path(SONDAX_BINARY_DIR) / "sondax.000", folder / "sondax.000",
                      fs::copy_options::overwrite_existing);
    }
};

// Nanoseconds of one frame conversion of a busy screen, measured once
// (before a benchmark installs its own screen).
double frame_conversion_ns()
{
    static const double ns = [] {
        Screen screen;
        xload(0);
        auto frame = std::make_unique<machine::Frame>();
        screen.machine->capture_frame(*frame);
        std::vector<uint32_t> pixels(machine::ScreenWidth * machine::ScreenHeight);
        constexpr int Rounds = 200;
        const double start = thread_cpu_ns();
        for (int i = 0; i < Rounds; ++i) {
            machine::frame_to_rgb(*frame, pixels.data());
            benchmark::DoNotOptimize(pixels.data());
        }
        return (thread_cpu_ns() - start) / Rounds;
    }();
    return ns;
}

// Runs one drawing per iteration and reports it in frame conversions.
template <typename Drawing>
void measure(benchmark::State& state, double frame_ns, Drawing drawing)
{
    const double start = thread_cpu_ns();
    for (auto _ : state) drawing();
    const double per_call_ns = (thread_cpu_ns() - start) / static_cast<double>(state.iterations());
    state.counters["frames"] = per_call_ns / frame_ns;
}

void BM_XloadPanel(benchmark::State& state)
{
    const double frame_ns = frame_conversion_ns();
    Screen screen;
    measure(state, frame_ns, [] { benchmark::DoNotOptimize(xload(0)); });
}
BENCHMARK(BM_XloadPanel)->Unit(benchmark::kMicrosecond);

void BM_MboxLargestDialog(benchmark::State& state)
{
    const double frame_ns = frame_conversion_ns();
    Screen screen;
    measure(state, frame_ns, [] { MBOX(155, 0, 600, 245, 3, 6); });
}
BENCHMARK(BM_MboxLargestDialog)->Unit(benchmark::kMicrosecond);

void BM_ParadispFull(benchmark::State& state)
{
    const double frame_ns = frame_conversion_ns();
    Screen screen;
    std::strcpy(ES.FileName, "DEMO.VOC");
    ES.Sek = 1;
    ES.Auss0 = 1'500'000;
    ES.Auss1 = 2'000'000;
    measure(state, frame_ns, [] { PARAdisp(); });
}
BENCHMARK(BM_ParadispFull)->Unit(benchmark::kMicrosecond);

}  // namespace
