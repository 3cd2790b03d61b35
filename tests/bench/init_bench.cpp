// Start-up with a 100,000,000-byte edit buffer: clearing it to silence
// against a plain memset of the same size.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/init.h"
#include "machine/machine.h"
#include "platform/pc.h"
#include "state/edit_state.h"
#include "state/fill.h"

namespace {

// 100,000,000 bytes still fits in uint32_t, the type the fill and Init settings use here.
constexpr uint32_t BigEditSize = 100'000'000;

using Clock = std::chrono::steady_clock;

// Converts the gap between two steady_clock points to seconds as a double.
double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The clear of Init on a buffer already in memory, and memset on the same.
void BM_ClearEditBuffer(benchmark::State& state)
{
    // The zero-fill here touches every page once, so the timed clears below do not pay first-touch
    // faults.
    std::vector<uint8_t> buffer(BigEditSize, 0);
    double fill_seconds = 0;
    double memset_seconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        EraseToSilence(buffer.data(), BigEditSize);
        benchmark::ClobberMemory();
        auto filled = Clock::now();
        // The memset runs straight after the fill on the same buffer, so both see the same memory
        // state.
        std::memset(buffer.data(), SilenceByte, BigEditSize);
        benchmark::ClobberMemory();
        auto set = Clock::now();
        fill_seconds += Seconds(start, filled);
        memset_seconds += Seconds(filled, set);
        // Only the EraseToSilence time is reported per iteration because of UseManualTime; the
        // memset time goes to the counters.
        state.SetIterationTime(Seconds(start, filled));
    }
    state.counters["memset_ms"] = memset_seconds * 1000 / static_cast<double>(state.iterations());
    // Above 1 means the fill is slower than memset: 0.3 s of fills against 0.2 s of memsets gives
    // 1.5.
    state.counters["fill_per_memset"] = fill_seconds / memset_seconds;
}
BENCHMARK(BM_ClearEditBuffer)->UseManualTime()->Unit(benchmark::kMillisecond);

// A whole Init with the big buffer (allocation, clear, settings, card),
// against allocating and memsetting a buffer of the same size.
void BM_InitWithBigEditBuffer(benchmark::State& state)
{
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/sondax_bench_XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::filesystem::path dir = pattern;
    std::ofstream(dir / "SONDAX.INI") << "EditSize=" << BigEditSize
                                      << "\nBufferSize=1000\nDrive=c:\nINSoundCard=SoundBlasterPro\n"
                                         "OUTSoundCard=SoundBlasterPro\nSB-DMAChannel=1\n";
    machine::Options options;
    options.virtual_time = true;
    options.start_directory = dir.string();
    options.console = [](const std::string&) {};
    // The start directory is the folder holding the SONDAX.INI written above.
    machine::Machine machine(options, nullptr, nullptr);
    platform::install(&machine);
    double init_seconds = 0;
    double memset_seconds = 0;
    for (auto _ : state) {
        // Resetting happens before the start time is taken, so its cost stays out of the Init
        // timing.
        ResetEditState();
        auto start = Clock::now();
        Init();
        auto done = Clock::now();
        auto* plain = static_cast<uint8_t*>(std::malloc(BigEditSize));
        std::memset(plain, SilenceByte, BigEditSize);
        // Marking the pointer keeps the compiler from dropping the malloc and memset.
        benchmark::DoNotOptimize(plain);
        auto set = Clock::now();
        std::free(plain);
        init_seconds += Seconds(start, done);
        memset_seconds += Seconds(done, set);
        state.SetIterationTime(Seconds(start, done));
    }
    ResetEditState();
    std::filesystem::remove_all(dir);
    state.counters["malloc_memset_ms"] = memset_seconds * 1000 / static_cast<double>(state.iterations());
    // Each side is summed over all iterations, so the ratio weighs every Init against every malloc
    // plus memset.
    state.counters["init_per_memset"] = init_seconds / memset_seconds;
}
BENCHMARK(BM_InitWithBigEditBuffer)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
