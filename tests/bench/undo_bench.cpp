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
constexpr uint64_t MemoryLimitBytes = uint64_t{256} << 20;  // as the editor keeps in memory at most

struct HourOfSound {
    std::vector<uint8_t> bytes, copy;
    HourOfSound()
        : bytes(HourBytes),
          copy(StepBytes)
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

UndoStore MakeStore(uint64_t budget, uint64_t memory)
{
    return UndoStore({budget, memory}, [] { return std::tmpfile(); });
}

void TakeStep(UndoStore& store, UndoCounters& counters)
{
    HourOfSound& hour = Hour();
    store.Begin(counters);
    store.Save(UndoBuffer::Edit, StepAt, hour.bytes.data() + StepAt, StepBytes);
    store.End(counters);
}

void Count(benchmark::State& state) { state.SetBytesProcessed(int64_t{StepBytes} * state.iterations()); }

// The step goes to memory, where the budget (two and a half steps) drops
// the oldest step to make room; the ring of memory wraps round as it goes.
void BM_UndoTakeStep(benchmark::State& state)
{
    constexpr uint64_t Budget = 5 * uint64_t{StepBytes} / 2;
    UndoStore store = MakeStore(Budget, Budget);
    UndoCounters counters{HourBytes, 0, 22050, 0};
    for (auto _ : state) TakeStep(store, counters);
    Count(state);
}
BENCHMARK(BM_UndoTakeStep)->Unit(benchmark::kMillisecond);

// The default budget (four times the sound) with memory full of older
// steps: each step first moves the oldest one to the journal file.
void BM_UndoTakeStepSpilling(benchmark::State& state)
{
    UndoStore store = MakeStore(4 * uint64_t{HourBytes}, std::min<uint64_t>(HourBytes, MemoryLimitBytes));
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
