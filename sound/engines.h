// The playback engines and the pieces every sound engine shares: the buffer
// a range lies in, the PC-timer pacing of processor transfers, the dots of
// the live trace, the DMA block and controller, and the stop key.
//
// Processor engines (play, SB_play0, DA_play0) send one sample per timer
// period; DMA engines (SB_play3, SB_Splay0, SB_Splay1) copy the data into
// the DMA block chunk by chunk, one chunk ahead of the transfer.
#pragma once

#include <cstdint>

#include "platform/pc.h"
#include "sound/dma_block.h"
#include "state/edit_state.h"

// --- the playback engines ---

// OUTsound 2 or 3: SB_play0; 1: DA_play0; any other device: nothing.
void play(uint8_t* start, uint8_t* end, uint16_t period);
// Processor playback, one sample per `period` timer ticks, full-screen trace.
void SB_play0(uint8_t* start, uint8_t* end, uint16_t period);  // DSP direct output
void DA_play0(uint8_t* start, uint8_t* end, uint16_t period);  // the D/A port
// DMA playback at HighSpeedVar and LowSpeed: mono with scope and position
// cursor; stereo with a full-screen scope; stereo with cursor and scope.
void SB_play3(uint8_t* start, uint8_t* end);
void SB_Splay0(uint8_t* start, uint8_t* end);
void SB_Splay1(uint8_t* start, uint8_t* end);

// --- the buffer a range lies in ---

// The sample buffer holding [start, end): the edit buffer or the clip
// buffer (any other range is its own buffer). Positions are offsets from
// `base`. `size` ends at the range's end (or the buffer's, if that comes
// first): bytes from there on read as silence and are never written, so
// whole-chunk transfers neither play, store nor touch a byte past the range.
struct SampleRange {
    uint8_t* base;
    uint32_t size;
    uint32_t start;
    uint32_t end;

    // Positions are counted in 64 bits where they run on past the range's
    // end: a range may end within a chunk of the last 32-bit offset.
    uint8_t at(uint64_t offset) const { return offset < size ? base[offset] : Silence; }
    uint8_t* pointer(uint32_t offset) const { return base + offset; }
    static constexpr uint8_t Silence = 127;
};
SampleRange RangeOf(uint8_t* start, uint8_t* end);
// The range lies in the edit buffer.
bool InEditBuffer(const SampleRange& range);

// --- keys ---

// Bit 0 of BIOS byte 0040:0018: the left Ctrl key is held.
inline bool LeftCtrlHeld() { return platform::low_read(platform::BiosKeyFlags1) & platform::LeftCtrlBit; }
// Bit 4 of BIOS byte 0040:0017: Scroll Lock is on.
inline bool ScrollLockOn() { return platform::low_read(platform::BiosKeyFlags0) & platform::ScrollLockBit; }

// --- interrupt mask and timer of processor transfers ---

constexpr uint16_t PicMaskPort = 0x21;     // 8259 interrupt mask register
constexpr uint8_t PicKeyboardOnly = 0xFD;  // every line masked but IRQ 1, the keyboard
constexpr uint8_t PicAllEnabled = 0x00;

// Pacing by timer channel 0, which runs free from 0xFFFF down to 1: the
// count that ended the last wait and the ticks the next wait lasts.
struct TimerPace {
    uint16_t last;
    uint16_t wait;
};
// Masks every interrupt but the keyboard's and reloads timer channel 0
// with 0xFFFF. The first sample waits until the fresh count has fallen to 500.
TimerPace StartTimerPacing();
// Waits until `period` ticks (the first time: the start wait) have passed
// since the count that ended the previous wait. The ticks are counted
// across the counter's reload, so a wait that spans it is as long as any.
void WaitForTimer(TimerPace& pace, uint16_t period);

// --- the dots of the live trace ---

constexpr uint8_t TraceColour = 15;  // what Cha1color sets
constexpr uint8_t EraseColour = 0;
constexpr uint16_t ScopeColumns = 640;            // a scope: one column a sample (a pair in stereo)
constexpr uint16_t NoCursor = 5000;               // OldCDisp: no cursor drawn yet
constexpr uint16_t CornerX = 639, CornerY = 479;  // lit while an engine runs

// Lights the bottom-right pixel with draw0 and sets up the graphics
// controller for dots: write mode 2 takes a dot's colour from the byte
// written, and the bit mask register stays selected, so the dots of one
// column cost one register write (DotColumn) and each dot only a latch
// read and a write.
void BeginDots();
void DotColumn(uint16_t x);
inline void Dot(uint16_t x, uint16_t y, uint8_t colour)
{
    constexpr uint16_t BytesPerRow = 80;
    const uint16_t offset = static_cast<uint16_t>(x / 8 + y * BytesPerRow);
    platform::vram_read(offset);  // loads the latches that keep the other seven pixels
    platform::vram_write(offset, colour);
}
// Marks rows [first, first + count) of column x in the bit planes `planes`
// (colour `planes` on the background); playback's position cursor is bit
// plane 1, colour 2.
constexpr uint8_t PlayCursorPlanes = 2;
void CursorColumn(uint16_t x, uint16_t first, uint16_t count, uint8_t planes);
// Clears the bottom-right pixel with draw, which puts the graphics
// controller back to its defaults, and sets the map mask to all planes.
void EndDots();

// --- DMA block, DMA controller and DSP block commands ---

constexpr uint16_t DmaBlockCount = 63999;  // 64000 bytes; the count register holds bytes - 1
constexpr uint16_t DmaBlockDone = 0xFF9F;  // a count above this: the block is complete
constexpr uint16_t DmaCountDone = 0xFFFF;  // the count register after the last byte
constexpr uint8_t DspInputMono = 0xA0;     // DSP 3.xx input modes
constexpr uint8_t DspInputStereo = 0xA8;

// Copies `count` bytes from `from` on into the DMA block at block_offset.
void CopyToDmaBlock(const SampleRange& range, uint64_t from, uint32_t count, uint32_t block_offset);
// Copies `count` bytes from block_offset of the DMA block to offset `to` of
// the range's buffer; whatever would pass the buffer's end is left out.
void CopyFromDmaBlock(const SampleRange& range, uint32_t block_offset, uint32_t count, uint32_t to);
// Sets the first `count` bytes of the DMA block to `value`.
void FillDmaBlock(uint32_t count, uint8_t value);
// Programs the channel for one block with mode DMA_rmodeVal or DMA_wmodeVal.
void ProgramDmaBlock(uint32_t mode);
// DSP: the time constant HighSpeedVar, then either `normal_command` with the
// block length or the high-speed block size and `high_speed_command`. The
// DSP moves `bytes` (1 to 64000) and stops; the channel may hold more.
void StartDspBlock(bool normal_speed, uint8_t normal_command, uint8_t high_speed_command, uint32_t bytes);
// The channel's current count (low byte, then high byte), read whole.
uint16_t ReadDmaCount();
// The bytes of a block moved when the count reads `count` (64000 at 0xFFFF).
inline uint32_t BlockBytesMoved(uint16_t count) { return static_cast<uint16_t>(DmaBlockCount - count); }
// Waits until the DMA count reads 0xFFFF (the block is complete).
// False: the left Ctrl key stopped the wait.
bool WaitForBlockEnd();
// Ends a DMA pass: acknowledges the card's interrupt, resets the DSP, and
// restores the map mask, the graphics controller and the interrupt mask.
void EndDmaPass();
