// Cost of the emulated PC's hot paths: a port access, a VGA byte write and
// one frame conversion.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "machine/frame.h"
#include "machine/machine.h"

namespace {

std::unique_ptr<machine::Machine> headless_machine()
{
    machine::Options options;
    options.virtual_time = true;
    options.card = machine::CardModel::None;
    options.start_directory = std::filesystem::temp_directory_path().string();
    options.console = [](const std::string&) {};
    auto m = std::make_unique<machine::Machine>(options, nullptr, nullptr);
    m->bios_set_mode(0x12);
    return m;
}

// The timer wait of the CPU-timed engines: latch, read low, read high.
void BM_PortAccess(benchmark::State& state)
{
    auto m = headless_machine();
    for (auto _ : state) {
        m->out8(0x43, 0x00);
        benchmark::DoNotOptimize(m->in8(0x40));
        benchmark::DoNotOptimize(m->in8(0x40));
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_PortAccess);

// Byte writes through set/reset and the bit mask, as a line is drawn.
void BM_VgaByteWrite(benchmark::State& state)
{
    auto m = headless_machine();
    m->out16(0x3CE, 0x0C00);  // set/reset colour 12
    m->out16(0x3CE, 0x0F01);  // enable set/reset
    m->out16(0x3CE, 0x1008);  // bit mask
    uint16_t offset = 0;
    for (auto _ : state) {
        m->vram_write8(offset, 0xFF);
        offset = static_cast<uint16_t>(offset + 80);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VgaByteWrite);

void BM_FrameToRgb(benchmark::State& state)
{
    auto m = headless_machine();
    for (uint32_t i = 0; i < machine::PlaneBytesVisible; ++i)
        m->vram_write8(static_cast<uint16_t>(i), static_cast<uint8_t>(i * 37));
    auto frame = std::make_unique<machine::Frame>();
    m->capture_frame(*frame);
    std::vector<uint32_t> pixels(machine::ScreenWidth * machine::ScreenHeight);
    for (auto _ : state) {
        machine::frame_to_rgb(*frame, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_FrameToRgb)->Unit(benchmark::kMicrosecond);

}  // namespace
