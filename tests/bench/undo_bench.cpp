// Taking an undo step for an effect on 10,000,000 bytes of one hour of sound
// at 22,050 Hz (79,380,000 bytes), against a plain copy of the same bytes.
// tools/bench_undo.sh prints the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "edit/undo_store.h"

namespace {

constexpr uint32_t HourBytes = 79380000;
constexpr uint32_t StepBytes = 10000000;
constexpr uint32_t StepAt = 30000000;
constexpr uint64_t MemoryLimitBytes = uint64_t{256} << 20;   // as the editor keeps in memory at most

struct HourOfSound {
    std::vector<uint8_t> bytes, clip, copy;
    HourOfSound() : bytes(HourBytes), clip(1), copy(StepBytes)
    {
        uint32_t seed = 1;
        for (uint8_t& b : bytes) b = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
    }
};

HourOfSound& Hour()
{
    static HourOfSound hour;
    return hour;
}

UndoStore MakeStore(uint64_t memory)
{
    return UndoStore({4 * uint64_t{HourBytes}, memory}, [] { return std::tmpfile(); });
}

void TakeStep(UndoStore& store, UndoCounters& counters)
{
    HourOfSound& hour = Hour();
    store.Begin(counters);
    store.Save(UndoBuffer::Edit, StepAt, hour.bytes.data() + StepAt, StepBytes);
    store.End(counters);
}

void Count(benchmark::State& state) { state.SetBytesProcessed(int64_t{StepBytes} * state.iterations()); }

// The usual case: the step goes to memory. Each step is undone untimed, so
// the next one drops it as a redo step and takes its place.
void BM_UndoTakeStep(benchmark::State& state)
{
    HourOfSound& hour = Hour();
    UndoStore store = MakeStore(std::min<uint64_t>(HourBytes, MemoryLimitBytes));
    UndoCounters counters{HourBytes, 0, 22050, 0};
    for (auto _ : state) {
        TakeStep(store, counters);
        state.PauseTiming();
        store.Undo({hour.bytes.data(), hour.clip.data(), counters});
        state.ResumeTiming();
    }
    Count(state);
}
BENCHMARK(BM_UndoTakeStep)->Unit(benchmark::kMillisecond);

// Memory full of older steps: each step first moves the oldest one to the
// journal file.
void BM_UndoTakeStepSpilling(benchmark::State& state)
{
    UndoStore store = MakeStore(std::min<uint64_t>(HourBytes, MemoryLimitBytes));
    UndoCounters counters{HourBytes, 0, 22050, 0};
    for (int i = 0; i < 8; ++i) TakeStep(store, counters);
    for (auto _ : state) TakeStep(store, counters);
    Count(state);
}
BENCHMARK(BM_UndoTakeStepSpilling)->Unit(benchmark::kMillisecond);

void BM_UndoPlainCopy(benchmark::State& state)
{
    HourOfSound& hour = Hour();
    for (auto _ : state) {
        std::memcpy(hour.copy.data(), hour.bytes.data() + StepAt, StepBytes);
        benchmark::DoNotOptimize(hour.copy.data());
        benchmark::ClobberMemory();
    }
    Count(state);
}
BENCHMARK(BM_UndoPlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace
