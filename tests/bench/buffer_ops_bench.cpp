// The byte work of cut, cut to buffer, insert and mix on one hour of sound
// at 22,050 Hz (79,380,000 bytes) with 10,000,000 bytes of clip, against a
// memmove of 10,000,000 bytes. At the end of the sound an operation writes
// just its 10,000,000 bytes; in the middle it also moves the rest of the
// buffer. The counter "written" is the bytes each writes, so that
// tools/bench_buffer_ops.sh can set it against memmove of as many bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "edit/buffer_bytes.h"

namespace {

constexpr uint32_t HourBytes = 79380000;
constexpr uint32_t ClipBytes = 10000000;
constexpr uint32_t MiddleOffset = 30000000;
constexpr uint32_t EndOffset = HourBytes - ClipBytes;

// The edit buffer full of one hour of sound and a clip buffer of 10 MB.
struct Hour {
    std::vector<uint8_t> edit, clip;
    uint32_t last = HourBytes, held = ClipBytes;
    Hour()
        : edit(HourBytes),
          clip(ClipBytes)
    {
        for (uint32_t i = 0; i < HourBytes; ++i) edit[i] = static_cast<uint8_t>(128 + 100 * ((i / 50) % 2) - 50);
        for (uint32_t i = 0; i < ClipBytes; ++i) clip[i] = static_cast<uint8_t>(i * 7);
    }
    SampleBuffer Edit() { return {edit.data(), HourBytes, last}; }
    SampleBuffer Clip() { return {clip.data(), ClipBytes, held}; }
};

Hour& TheHour()
{
    static Hour hour;
    return hour;
}

template <typename Op>
void Run(benchmark::State& state, uint64_t written, Op op)
{
    Hour& hour = TheHour();
    for (auto _ : state) {
        hour.last = HourBytes;
        hour.held = ClipBytes;
        SampleBuffer edit = hour.Edit(), clip = hour.Clip();
        op(edit, clip);
        benchmark::DoNotOptimize(hour.edit.data());
    }
    state.counters["written"] = static_cast<double>(written);
}

void BM_BufferMemmove(benchmark::State& state)
{
    Run(state, ClipBytes, [](SampleBuffer& e, SampleBuffer&) {
        std::memmove(e.bytes + MiddleOffset, e.bytes + MiddleOffset + ClipBytes, ClipBytes);
    });
}

void BM_BufferCutEnd(benchmark::State& state)
{
    Run(state, ClipBytes, [](SampleBuffer& e, SampleBuffer&) { RemoveArea(e, EndOffset, HourBytes); });
}

void BM_BufferCutMiddle(benchmark::State& state)
{
    Run(state, HourBytes - MiddleOffset,
        [](SampleBuffer& e, SampleBuffer&) { RemoveArea(e, MiddleOffset, MiddleOffset + ClipBytes); });
}

void BM_BufferCutToBufferEnd(benchmark::State& state)
{
    Run(state, 2 * ClipBytes, [](SampleBuffer& e, SampleBuffer& c) {
        CopyToClip(e, EndOffset, ClipBytes, c);
        RemoveArea(e, EndOffset, HourBytes);
    });
}

void BM_BufferInsertEnd(benchmark::State& state)
{
    Run(state, ClipBytes + 1, [](SampleBuffer& e, SampleBuffer& c) { InsertClip(e, EndOffset - 1, c); });
}

void BM_BufferInsertMiddle(benchmark::State& state)
{
    Run(state, HourBytes - MiddleOffset, [](SampleBuffer& e, SampleBuffer& c) { InsertClip(e, MiddleOffset, c); });
}

void BM_BufferMix(benchmark::State& state)
{
    Run(state, ClipBytes, [](SampleBuffer& e, SampleBuffer& c) { MixClip(e, MiddleOffset, c); });
}

}  // namespace

BENCHMARK(BM_BufferMemmove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferCutEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferCutMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferCutToBufferEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferInsertEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferInsertMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferMix)->Unit(benchmark::kMillisecond);
