// The pieces the sound engines share: buffers, timer pacing, trace dots,
// DMA block and controller programming, the waits on the DMA count.
#include "sound/engines.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "sound/dma_block.h"
#include "sound/dsp_access.h"
#include "ui/map_mask.h"
#include "ui/vga_draw.h"

namespace {

// 8254 timer ports and commands.
constexpr uint16_t PitChannel0Port = 0x40;
constexpr uint16_t PitCommandPort = 0x43;
constexpr uint8_t PitChannel0RateGenerator = 0x34;  // channel 0, low then high byte, mode 2
constexpr uint8_t PitLatchChannel0 = 0x00;
constexpr uint16_t TimerReload = 0xFFFF;    // the counter runs from here down to 1
constexpr uint16_t FirstSampleCount = 500;  // the first sample waits about 55 ms

// Graphics controller (index port 3CEh, data port 3CFh).
constexpr uint16_t GraphicsIndexPort = 0x3CE;
constexpr uint16_t GraphicsDataPort = 0x3CF;
constexpr uint8_t GcMode = 5;
constexpr uint8_t GcBitMask = 8;
constexpr uint8_t WriteMode2 = 2;  // the written byte is the colour of the masked pixels

// DSP commands of a DMA block.
constexpr uint8_t DspTimeConstant = 0x40;
constexpr uint8_t DspBlockSize = 0x48;

uint16_t Port(uint32_t variable) { return static_cast<uint16_t>(variable); }

uint32_t OffsetIn(const uint8_t* base, const uint8_t* p)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(base));
}

bool Holds(const uint8_t* base, uint32_t size, const uint8_t* p)
{
    return base != nullptr && reinterpret_cast<uintptr_t>(p) >= reinterpret_cast<uintptr_t>(base)
        && OffsetIn(base, p) <= size;
}

}  // namespace

// --- buffers ---

// The buffer is the one the start lies in; what lies past the range's end
// or the buffer's end is silence.
SampleRange RangeOf(uint8_t* start, uint8_t* end)
{
    for (auto [base, size] : {std::pair{ES.VOCp, ES.VOClength}, std::pair{ES.BUFp, ES.BUFlength}}) {
        if (!Holds(base, size, start)) continue;
        const uint32_t from = OffsetIn(base, start), to = OffsetIn(base, end);
        return {base, std::min(size, to), from, to};
    }
    const uint32_t length = OffsetIn(start, end);
    return {start, length, 0, length};
}

bool InEditBuffer(const SampleRange& range) { return range.base == ES.VOCp && ES.VOCp != nullptr; }

// --- timer pacing ---

TimerPace StartTimerPacing()
{
    platform::outb(PicMaskPort, PicKeyboardOnly);
    platform::outb(PitCommandPort, PitChannel0RateGenerator);
    platform::outb(PitChannel0Port, static_cast<uint8_t>(TimerReload));
    platform::outb(PitChannel0Port, static_cast<uint8_t>(TimerReload >> 8));
    return {TimerReload, TimerReload - FirstSampleCount};
}

namespace {

uint16_t ReadTimer()
{
    platform::outb(PitCommandPort, PitLatchChannel0);
    const uint8_t low = platform::inb(PitChannel0Port);
    return static_cast<uint16_t>(low | platform::inb(PitChannel0Port) << 8);
}

// Ticks from count `earlier` to count `later` on the down-counter.
uint16_t TicksBetween(uint16_t earlier, uint16_t later)
{
    return static_cast<uint16_t>(earlier >= later ? earlier - later : earlier + TimerReload - later);
}

}  // namespace

void WaitForTimer(TimerPace& pace, uint16_t period)
{
    uint16_t count;
    do {
        count = ReadTimer();
    } while (TicksBetween(pace.last, count) < pace.wait);
    pace = {count, period};
}

// --- trace dots ---

void BeginDots()
{
    draw0(CornerX, CornerY, TraceColour);
    platform::outw(GraphicsIndexPort, static_cast<uint16_t>(GcMode | WriteMode2 << 8));
    platform::outb(GraphicsIndexPort, GcBitMask);
}

void DotColumn(uint16_t x) { platform::outb(GraphicsDataPort, static_cast<uint8_t>(0x80 >> (x % 8))); }

void CursorColumn(uint16_t x, uint16_t first, uint16_t count, uint8_t planes)
{
    SetMapMask(planes);
    DotColumn(x);
    for (uint16_t y = first; y < first + count; ++y) Dot(x, y, TraceColour);
    SetMapMask(AllPlanes);
}

void EndDots()
{
    SetMapMask(AllPlanes);
    draw(CornerX, CornerY, EraseColour);
}

// --- DMA ---

namespace {

uint32_t DmaBlockAddress() { return ES.Point - platform::LowMemoryWindowBase; }

}  // namespace

void CopyToDmaBlock(const SampleRange& range, uint64_t from, uint32_t count, uint32_t block_offset)
{
    constexpr uint32_t PieceBytes = 1280;
    uint8_t piece[PieceBytes];
    const uint32_t block = DmaBlockAddress();
    for (uint32_t done = 0; done < count; done += PieceBytes) {
        const uint32_t n = std::min(PieceBytes, count - done);
        for (uint32_t i = 0; i < n; ++i) piece[i] = range.at(from + done + i);
        platform::pc().low_write(block + block_offset + done, piece, n);
    }
}

void CopyFromDmaBlock(const SampleRange& range, uint32_t block_offset, uint32_t count, uint32_t to)
{
    if (to >= range.size) return;
    const uint32_t n = std::min(count, range.size - to);
    platform::pc().low_read(range.pointer(to), DmaBlockAddress() + block_offset, n);
}

void FillDmaBlock(uint32_t count, uint8_t value)
{
    const std::vector<uint8_t> bytes(count, value);
    platform::pc().low_write(DmaBlockAddress(), bytes.data(), count);
}

void ProgramDmaBlock(uint32_t mode)
{
    platform::outb(DmaMaskPort, static_cast<uint8_t>(ES.DMA_disableVal));
    platform::outb(DmaFlipFlopPort, 0);
    platform::outb(DmaModePort, static_cast<uint8_t>(mode));
    platform::outb(Port(ES.DMA_AdrReg), ES.DMA_BaseLSB);
    platform::outb(Port(ES.DMA_AdrReg), ES.DMA_BaseMSB);
    platform::outb(Port(ES.DMA_PageReg), ES.DMA_Page);
    platform::outb(Port(ES.DMA_CountReg), static_cast<uint8_t>(DmaBlockCount));
    platform::outb(Port(ES.DMA_CountReg), static_cast<uint8_t>(DmaBlockCount >> 8));
    platform::outb(DmaMaskPort, static_cast<uint8_t>(ES.DMA_enableVal));
}

void StartDspBlock(bool normal_speed, uint8_t normal_command, uint8_t high_speed_command, uint32_t bytes)
{
    const auto length = static_cast<uint16_t>(bytes - 1);  // the DSP takes bytes - 1, low byte first
    Send_SBComm(DspTimeConstant);
    Send_SBComm(ES.HighSpeedVar);
    Send_SBComm(normal_speed ? normal_command : DspBlockSize);
    Send_SBComm(static_cast<uint8_t>(length));
    Send_SBComm(static_cast<uint8_t>(length >> 8));
    if (!normal_speed) Send_SBComm(high_speed_command);
}

// The count moves while its two bytes are read: a low byte read just before
// it wraps comes with the next high byte, 256 below the truth. Two readings
// with the same high byte leave the second one whole.
uint16_t ReadDmaCount()
{
    auto read_pair = [] {
        const uint8_t low = platform::inb(Port(ES.DMA_CountReg));
        return static_cast<uint16_t>(low | platform::inb(Port(ES.DMA_CountReg)) << 8);
    };
    uint16_t first, second;
    do {
        first = read_pair();
        second = read_pair();
    } while (first >> 8 != second >> 8);
    return second;
}

bool WaitForBlockEnd()
{
    do {
        if (LeftCtrlHeld()) return false;
    } while (ReadDmaCount() != DmaCountDone);
    return true;
}

void EndDmaPass()
{
    platform::inb(Port(ES.SB_DATA_AVAI_Port));
    SB_quickreset();
    EndDots();
    platform::outb(PicMaskPort, PicAllEnabled);
}
