// Machine time against host time for ten seconds of recording in virtual
// time, through the editor's own engines with their displays: mono DMA at
// 44,100 Hz (high speed) with scope and cursor, stereo DMA at 22,050 Hz with
// the full-screen scope, and processor recording through the DSP at 44,100
// Hz. speed_ratio is machine seconds per host second of wall time;
// cpu_speed_ratio the same per second of this thread's CPU time. Goal: 1 or
// more, so that the window host, where machine time is host time, keeps up
// with the card (each chunk of 640 samples must be copied and drawn within
// its 14.5 ms at 44,100 Hz); 10 or more leaves room for a busy host.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>

#include "state/device_codes.h"
#include "state/edit_state.h"
#include "machine/machine.h"
#include "platform/pc.h"
#include "sound/dma_block.h"
#include "sound/record.h"
#include "tests/bench/bench_machine.h"
#include "tests/sound/sound_ports.h"
#include "ui/vga_draw.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t Seconds = 10;

class ToneIn final : public machine::AudioIn {
public:
    uint8_t sample(int64_t t_ns, machine::AudioChannel) override
    {
        return static_cast<uint8_t>(128 + 100 * std::sin(t_ns * 2 * M_PI * 440 / 1e9));
    }
};

double thread_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// A SoundBlaster Pro machine as initialisation leaves it, in mode 12h, with
// an edit buffer that holds ten seconds at the rate.
struct RecordingMachine : BenchMachine {
    explicit RecordingMachine(uint32_t buffer_bytes)
        : BenchMachine("record", machine::CardModel::SbPro, &tone)
    {
        ES.VOCp = static_cast<uint8_t*>(std::calloc(buffer_bytes, 1));
        ES.VOClength = buffer_bytes;
        ES.Zoom[1][0] = buffer_bytes;
        SetSoundBlasterPorts();
        ES.INsound = ES.OUTsound = DeviceSBPro;
    }
    static inline ToneIn tone;  // outlives every machine that hears it
};

void Record(benchmark::State& state, uint32_t rate, uint8_t stereo, uint8_t dma, uint8_t full_scope)
{
    const uint32_t bytes = rate * (stereo + 1) * Seconds;
    double machine_s = 0, host_s = 0, cpu_s = 0;
    for (auto _ : state) {
        RecordingMachine m(bytes);
        ES.PlaySpeed = rate;
        ES.Stereo = stereo;
        ES.InpDMA = dma;
        ES.FullOszi = full_scope;
        const int64_t start_ns = m.machine->clock().now_ns();
        const auto start = std::chrono::steady_clock::now();
        const double cpu_start = thread_cpu_seconds();
        Digital(0, bytes);
        cpu_s += thread_cpu_seconds() - cpu_start;
        host_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        machine_s += (m.machine->clock().now_ns() - start_ns) / 1e9;
        benchmark::DoNotOptimize(ES.VOClast);
    }
    state.counters["speed_ratio"] = machine_s / host_s;
    state.counters["cpu_speed_ratio"] = machine_s / cpu_s;
}

void BM_MonoDmaRecording10s(benchmark::State& state) { Record(state, 44100, 0, 1, 0); }
void BM_StereoDmaRecording10s(benchmark::State& state) { Record(state, 22050, 1, 1, 1); }
void BM_ProcessorRecording10s(benchmark::State& state) { Record(state, 44100, 0, 0, 0); }
BENCHMARK(BM_MonoDmaRecording10s)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StereoDmaRecording10s)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ProcessorRecording10s)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
