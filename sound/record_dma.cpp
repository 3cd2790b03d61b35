// DMA recording: the 8237 moves the card's samples into the DMA block in
// 64000-byte blocks while the processor copies them into the edit buffer
// chunk by chunk, one whole chunk behind the transfer, and draws each
// copied chunk as a scope. A stop by the Ctrl key or the mouse keeps what
// the transfer wrote up to the stop.
#include <algorithm>

#include "sound/dma_chunks.h"
#include "sound/dsp_access.h"
#include "sound/engines.h"
#include "sound/record.h"
#include "ui/mouse.h"
#include "ui/vga_draw.h"

namespace {

constexpr uint8_t DspDmaInput = 0x24;        // normal speed, length follows
constexpr uint8_t DspHighSpeedInput = 0x99;  // after the block size
constexpr uint16_t CursorFirstRow = 105, CursorRows = 46;
constexpr uint8_t CursorPlanes = 6;          // bit planes 1 and 2: colour 6, which DAC entry 20 shows
constexpr uint16_t HalfScopeRightRow = 127;  // SB_Sdigi1: the right channel's half of the scope

// What tells the three recorders apart besides their chunks. The first
// threshold is where the first chunk is complete.
struct DmaRecorder : DmaChunks {
    uint32_t first_read;  // block offset of the first copy: the old block's last two chunks
    bool cursor;          // OldCDisp reset, position cursor and colour cycling
};

constexpr DmaRecorder MonoRecorder = {{640, 100, 63359, false, false, Scope::Mono}, 62720, true};
constexpr DmaRecorder StereoFullRecorder = {{1280, 50, 62719, true, true, Scope::StereoFull}, 61440, false};
constexpr DmaRecorder StereoCursorRecorder = {{1280, 50, 62719, true, false, Scope::StereoHalf}, 61440, true};

// Interrupted: stopped by the Ctrl key or the mouse before the range's end.
enum class Next { Chunk, Block, Stop, Interrupted };

// The first block's two leading copies would take what the DMA block held
// before the recording (its old tail); they are left out, so the buffer
// begins with the recording's first sample.
constexpr uint8_t StaleCopies = 2;

// Write position q in the buffer, read position r in the DMA block, the
// leading copies still to leave out, and whether r still reads the block
// before the running one (the first two copies after a block start).
struct Positions {
    uint64_t q;
    uint32_t r;
    uint8_t stale;
    bool previous_block;
};

void StartBlock(const DmaRecorder& recorder, Positions& at)
{
    ProgramDmaBlock(ES.DMA_wmodeVal);
    StartDspBlock(!recorder.stereo && ES.LowSpeed == 1, DspDmaInput, DspHighSpeedInput, DmaBlockBytes);
    ES.dmahilf = recorder.first_threshold;
    ES.temphilf = 0;
    at.r = recorder.first_read;
    at.previous_block = true;
}

// Waits until the transfer has completed the chunk after the next one to
// copy. A block that is already complete ends the wait too, so a recorder
// that fell behind catches up instead of waiting for a count that never
// comes. False: the left Ctrl key stopped it.
bool WaitForChunk(const DmaRecorder& recorder)
{
    uint16_t count;
    do {
        if (LeftCtrlHeld()) return false;
        count = ReadDmaCount();
    } while (count > ES.dmahilf && count <= DmaBlockDone);
    ES.dmahilf = static_cast<uint16_t>(ES.dmahilf - recorder.chunk_bytes);
    return true;
}

// One dot of a column: the previous chunk's dot erased (when there was
// one), the new one drawn.
void ScopeDot(uint16_t x, bool erase, uint16_t old_row, uint16_t new_row)
{
    if (erase) Dot(x, old_row, EraseColour);
    Dot(x, new_row, TraceColour);
}

// The chunk at q, one column per sample (mono) or per pair (stereo).
void DrawScope(const DmaRecorder& recorder, const SampleRange& range, uint64_t q)
{
    const uint32_t back = recorder.chunk_bytes;
    const bool erase = q - range.start >= back;
    for (uint16_t x = 0; x < ScopeColumns; ++x) {
        DotColumn(x);
        if (recorder.scope == Scope::Mono) {
            const uint64_t at = q + x;
            ScopeDot(x, erase, static_cast<uint16_t>(ES.DispAdd + range.at(at - back)),
                     static_cast<uint16_t>(ES.DispAdd + range.at(at)));
            continue;
        }
        const uint64_t at = q + 2u * x;
        ScopeDot(x, erase, LeftRow(recorder.scope, range.at(at - back)), LeftRow(recorder.scope, range.at(at)));
        ScopeDot(x, erase, RightRow(recorder.scope, range.at(at + 1 - back), HalfScopeRightRow),
                 RightRow(recorder.scope, range.at(at + 1), HalfScopeRightRow));
    }
}

// After the chunk at q has been copied and drawn: on to the next chunk,
// or, once the block is complete, to the next block.
Next AfterChunk(const DmaRecorder& recorder, const SampleRange& range, Positions& at)
{
    if (++ES.temphilf == 2) {
        at.r = 0;
        at.previous_block = false;
    }
    if (ES.temphilf >= recorder.chunks_per_block) return WaitForBlockEnd() ? Next::Block : Next::Interrupted;
    if (recorder.cursor) {
        ShowPositionCursor(range, at.q, CursorFirstRow, CursorRows, CursorPlanes);
        ColorCycle();
    }
    return WaitForChunk(recorder) ? Next::Chunk : Next::Interrupted;
}

// A stale copy stores and draws nothing; the schedule goes on as if it had.
Next SkipStaleChunk(const DmaRecorder& recorder, const SampleRange& range, Positions& at)
{
    --at.stale;
    at.r += recorder.chunk_bytes;
    if (LeftButtonPressed()) return Next::Interrupted;
    return AfterChunk(recorder, range, at);
}

// Copies block bytes [from, to) to q, no further than the range's end.
void CopyPart(const SampleRange& range, Positions& at, uint32_t from, uint32_t to)
{
    if (to <= from || at.q >= range.end) return;
    const auto n = static_cast<uint32_t>(std::min<uint64_t>(to - from, range.end - at.q));
    CopyFromDmaBlock(range, from, n, static_cast<uint32_t>(at.q));
    at.q += n;
}

// After a stop by the Ctrl key or the mouse: the bytes the transfer wrote
// after the last copied chunk, up to where it stopped, are stored and
// counted too, so the recording ends at the stop. In stereo only whole
// pairs. The previous block's rest is the old filler while stale copies
// are pending.
void CopyWrittenTail(const DmaRecorder& recorder, const SampleRange& range, Positions& at)
{
    const uint32_t frame = recorder.stereo ? 2 : 1;
    const uint32_t written = BlockBytesMoved(ReadDmaCount()) / frame * frame;
    if (at.previous_block) {
        if (at.stale == 0) CopyPart(range, at, at.r, DmaBlockBytes);
        at.r = 0;
    }
    CopyPart(range, at, at.r, written);
}

// A press stops after the copy; that chunk counts, and what follows it up
// to the transfer's position too. Nothing is written past the range's end.
Next RecordChunk(const DmaRecorder& recorder, const SampleRange& range, Positions& at)
{
    if (at.stale > 0) return SkipStaleChunk(recorder, range, at);
    CopyFromDmaBlock(range, at.r, recorder.chunk_bytes, static_cast<uint32_t>(at.q));  // q < end here
    at.r += recorder.chunk_bytes;
    if (LeftButtonPressed()) {
        at.q = std::min<uint64_t>(at.q + recorder.chunk_bytes, range.end);
        return Next::Interrupted;
    }
    if (recorder.scope_always || ES.DispScope >= 1) DrawScope(recorder, range, at.q);
    at.q += recorder.chunk_bytes;
    if (at.q >= range.end) return Next::Stop;
    return AfterChunk(recorder, range, at);
}

uint32_t RecordByDma(const DmaRecorder& recorder, uint8_t* start, uint8_t* end)
{
    const SampleRange range = RangeOf(start, end);
    BeginDots();
    platform::outb(PicMaskPort, PicAllEnabled);
    if (recorder.cursor) ES.OldCDisp = NoCursor;
    Send_SBComm(recorder.stereo ? DspInputStereo : DspInputMono);
    Positions at = {range.start, 0, StaleCopies, true};
    Next next = Next::Block;
    while (next == Next::Chunk || next == Next::Block) {
        if (next == Next::Block) StartBlock(recorder, at);
        next = RecordChunk(recorder, range, at);
    }
    EndDmaPass();  // the DSP reset ends the transfer: the count stays where it stopped
    if (next == Next::Interrupted) CopyWrittenTail(recorder, range, at);
    // Only what lies in the range and the buffer counts as stored.
    return static_cast<uint32_t>(std::min<uint64_t>(at.q, std::max(range.size, range.start)) - range.start);
}

}  // namespace

uint32_t SB_digi3(uint8_t* start, uint8_t* end) { return RecordByDma(MonoRecorder, start, end); }
uint32_t SB_Sdigi0(uint8_t* start, uint8_t* end) { return RecordByDma(StereoFullRecorder, start, end); }
uint32_t SB_Sdigi1(uint8_t* start, uint8_t* end) { return RecordByDma(StereoCursorRecorder, start, end); }
