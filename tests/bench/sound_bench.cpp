// Machine time against host time for ten seconds of playback in virtual
// time, driven through the machine's ports as the editor's engines drive
// them: a DMA playback at 44,100 Hz that copies chunks ahead and polls the
// DMA count, and a direct-output playback paced by polling the timer. The
// counter speed_ratio is machine seconds per host second of wall time (goal:
// 50 or more), cpu_speed_ratio the same per second of this thread's CPU
// time, which a busy host does not disturb.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "machine/audio.h"
#include "machine/machine.h"

namespace {

constexpr int64_t PlayNs = 10'000'000'000;  // ten seconds of machine time
constexpr uint16_t Dsp = 0x220;
constexpr uint32_t Block = 0x90000;  // the DMA block the machine reserves
constexpr uint32_t ChunkBytes = 640;
constexpr uint32_t BlockBytes = 64000;

class CountingOut final : public machine::AudioOut {
public:
    void sample(int64_t, machine::AudioChannel, uint8_t value, float) override { sum += value; }
    uint64_t sum = 0;
};

double thread_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

std::unique_ptr<machine::Machine> headless_machine(machine::AudioOut* out)
{
    machine::Options options;
    options.virtual_time = true;
    options.card = machine::CardModel::SbPro;
    options.start_directory = std::filesystem::temp_directory_path().string();
    options.console = [](const std::string&) {};
    return std::make_unique<machine::Machine>(options, out, nullptr);
}

void dsp_write(machine::Machine& m, uint8_t value)
{
    while (m.in8(Dsp + 0xC) & 0x80) {
    }
    m.out8(Dsp + 0xC, value);
}

void dsp_reset(machine::Machine& m)
{
    m.out8(Dsp + 6, 1);
    m.out8(Dsp + 6, 0);
    for (int i = 0; i < 12000 && m.in8(Dsp + 0xA) != 0xAA; ++i) {
    }
}

uint16_t dma_count(machine::Machine& m)
{
    uint8_t low = m.in8(0x03);
    return static_cast<uint16_t>(low | m.in8(0x03) << 8);
}

// One high-speed block on channel 1 at time constant 233 (44,100 Hz).
void start_block(machine::Machine& m)
{
    for (auto [port, value] : {std::pair<uint16_t, uint8_t>{0x0A, 5},
                               {0x0C, 0},
                               {0x0B, 0x49},
                               {0x02, 0x00},
                               {0x02, 0x00},
                               {0x83, 0x09},
                               {0x03, 0xFF},
                               {0x03, 0xF9},
                               {0x0A, 1}})
        m.out8(port, value);
    for (uint8_t b : {0x40, 233, 0x48, 0xFF, 0xF9, 0x91}) dsp_write(m, b);
}

// The DMA engine's loop without its drawing: per chunk, wait for the count
// to pass the chunk's threshold (looking at the Ctrl flag each time round),
// then copy the next chunk into the block.
void play_dma(machine::Machine& m, const std::vector<uint8_t>& sound)
{
    size_t p = 0;
    while (m.clock().now_ns() < PlayNs) {
        start_block(m);
        for (uint32_t threshold = BlockBytes; threshold > 0; threshold -= ChunkBytes) {
            while (!(m.low_read8(0x418) & 1) && threshold <= dma_count(m)) {
            }
            const uint8_t* chunk = sound.data() + p % (sound.size() - ChunkBytes);
            m.low_write(Block + (BlockBytes - threshold), chunk, ChunkBytes);
            p += ChunkBytes;
        }
        while (dma_count(m) <= 0xFF9F) {
        }
    }
    m.in8(Dsp + 0xE);
    dsp_reset(m);
}

// The processor-timed engine's loop without its drawing: timer wait with
// the moving threshold, then the DSP's direct output.
void play_direct(machine::Machine& m, const std::vector<uint8_t>& sound)
{
    const uint16_t period = 1193180 / 44100;
    m.out8(0x21, 0xFD);
    m.out8(0x43, 0x34);
    m.out8(0x40, 0xFF);
    m.out8(0x40, 0xFF);
    uint16_t threshold = 500;
    for (size_t p = 0; m.clock().now_ns() < PlayNs; ++p) {
        uint16_t count = 0;
        do {
            m.out8(0x43, 0x00);
            uint8_t low = m.in8(0x40);
            count = static_cast<uint16_t>(low | m.in8(0x40) << 8);
        } while (count > threshold);
        threshold = static_cast<uint16_t>(count - period);
        if (threshold <= 9) threshold = 0xFFFF;
        dsp_write(m, 0x10);
        dsp_write(m, sound[p % sound.size()]);
    }
    m.out8(0x21, 0);
}

void run(benchmark::State& state, void (*play)(machine::Machine&, const std::vector<uint8_t>&))
{
    std::vector<uint8_t> sound(100000);
    for (size_t i = 0; i < sound.size(); ++i) sound[i] = static_cast<uint8_t>(i * 7);
    double machine_s = 0, host_s = 0, cpu_s = 0;
    for (auto _ : state) {
        CountingOut out;
        auto m = headless_machine(&out);
        dsp_reset(*m);
        int64_t start_ns = m->clock().now_ns();
        auto start = std::chrono::steady_clock::now();
        double cpu_start = thread_cpu_seconds();
        play(*m, sound);
        cpu_s += thread_cpu_seconds() - cpu_start;
        host_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        machine_s += (m->clock().now_ns() - start_ns) / 1e9;
        benchmark::DoNotOptimize(out.sum);
    }
    state.counters["speed_ratio"] = machine_s / host_s;
    state.counters["cpu_speed_ratio"] = machine_s / cpu_s;
}

void BM_DmaPlayback10s(benchmark::State& state) { run(state, play_dma); }
void BM_DirectPlayback10s(benchmark::State& state) { run(state, play_direct); }
BENCHMARK(BM_DmaPlayback10s)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DirectPlayback10s)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
