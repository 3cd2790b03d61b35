// DMA playback: the 8237 moves 64000-byte blocks from the DMA block to the
// DSP while the processor copies the data in chunk by chunk, one chunk
// ahead of the transfer, and draws each chunk as a scope.
#include <algorithm>

#include "sound/dma_chunks.h"
#include "sound/engines.h"
#include "ui/mouse.h"
#include "ui/vga_draw.h"

namespace {

constexpr uint8_t DspDmaOutput = 0x14;        // normal speed, length follows
constexpr uint8_t DspHighSpeedOutput = 0x91;  // after the block size
constexpr uint16_t HalfScopeRightRow = 128;   // SB_Splay1: the right channel's half of the scope

// What tells the three engines apart besides their chunks.
struct DmaEngine : DmaChunks {
    bool reset_cursor;  // OldCDisp set to none at the start
    uint16_t cursor_first_row;
    uint16_t cursor_rows;  // 0: no position cursor
    bool colour_cycle;
};

constexpr DmaEngine MonoEngine = {{.chunk_bytes = 640,
                                   .chunks_per_block = 100,
                                   .first_threshold = 64000,
                                   .stereo = false,
                                   .scope_always = false,
                                   .scope = Scope::Mono},
                                  true,
                                  88,
                                  100,
                                  true};
constexpr DmaEngine StereoFullEngine = {{.chunk_bytes = 1280,
                                         .chunks_per_block = 50,
                                         .first_threshold = 63999,
                                         .stereo = true,
                                         .scope_always = true,
                                         .scope = Scope::StereoFull},
                                        false,
                                        0,
                                        0,
                                        false};
constexpr DmaEngine StereoCursorEngine = {{.chunk_bytes = 1280,
                                           .chunks_per_block = 50,
                                           .first_threshold = 64000,
                                           .stereo = true,
                                           .scope_always = false,
                                           .scope = Scope::StereoHalf},
                                          true,
                                          105,
                                          46,
                                          true};

enum class Next { Chunk, Block, Stop };

// Where a pass has got: the next byte to draw and copy, the next place in
// the DMA block, and the range position the running block begins with.
struct DmaPass {
    SampleRange range;
    uint64_t p;
    uint32_t w;
    uint32_t block_first;
};

// The channel always moves whole blocks, so the chunk thresholds hold; the
// DSP takes only the range's bytes of this block and stops after its last.
void StartBlock(const DmaEngine& engine, const DmaPass& pass)
{
    const uint32_t bytes = std::min(DmaBlockBytes, pass.range.end - pass.block_first);
    ProgramDmaBlock(ES.DMA_rmodeVal);
    StartDspBlock(!engine.stereo && ES.LowSpeed == 1, DspDmaOutput, DspHighSpeedOutput, bytes);
    ES.dmahilf = engine.first_threshold;
    ES.temphilf = 0;
}

// The running block is the range's last and the transfer has played it.
bool PlayedOut(const DmaPass& pass, uint16_t count)
{
    const uint32_t rest = pass.range.end - pass.block_first;
    return rest <= DmaBlockBytes && BlockBytesMoved(count) >= rest;
}

enum class Wait { Chunk, PlayedOut, Stop };

// Waits until the transfer has entered the chunk before the one at p, or
// has played the range's last byte. A block that is already complete ends
// the wait too: an engine that fell more than the rest of the block behind
// (its host was busy elsewhere) catches up chunk by chunk instead of
// waiting for a count that never comes. Stop: the left Ctrl key.
Wait WaitForChunk(const DmaEngine& engine, const DmaPass& pass)
{
    uint16_t count;
    do {
        if (LeftCtrlHeld()) return Wait::Stop;
        count = ReadDmaCount();
        if (PlayedOut(pass, count)) return Wait::PlayedOut;
    } while (ES.dmahilf <= count && count <= DmaBlockDone);
    ES.dmahilf = static_cast<uint16_t>(ES.dmahilf - engine.chunk_bytes);
    return Wait::Chunk;
}

// One scope column of a sample pair: the previous chunk's dot erased, the
// new one drawn.
void ScopeDot(uint16_t x, uint16_t old_row, uint16_t new_row)
{
    Dot(x, old_row, EraseColour);
    Dot(x, new_row, TraceColour);
}

uint16_t MonoRow(uint8_t s) { return static_cast<uint16_t>(ES.DispAdd + s); }

// The chunk at p, one column per sample (mono) or per pair (stereo).
void DrawScope(const DmaEngine& engine, const SampleRange& range, uint64_t p)
{
    const uint32_t back = engine.chunk_bytes;
    for (uint16_t x = 0; x < ScopeColumns; ++x) {
        DotColumn(x);
        if (engine.scope == Scope::Mono) {
            ScopeDot(x, MonoRow(range.at(p + x - back)), MonoRow(range.at(p + x)));
            continue;
        }
        const uint64_t at = p + 2u * x;
        ScopeDot(x, LeftRow(engine.scope, range.at(at - back)), LeftRow(engine.scope, range.at(at)));
        ScopeDot(x, RightRow(engine.scope, range.at(at + 1 - back), HalfScopeRightRow),
                 RightRow(engine.scope, range.at(at + 1), HalfScopeRightRow));
    }
}

bool MouseButtonDown()
{
    uint16_t x, y, buttons;
    return mouse_now(x, y, buttons) != 0;
}

// The block is full: the next chunk goes to its start once the transfer has
// played the last byte. False: the left Ctrl key stopped it.
bool FinishBlock()
{
    do {
        if (LeftCtrlHeld()) return false;
    } while (ReadDmaCount() <= DmaBlockDone);
    return true;
}

// Copies the chunk just drawn into the block behind the one playing; the
// 101st chunk of a block opens the next one.
Next StoreChunk(const DmaEngine& engine, DmaPass& pass)
{
    const uint64_t drawn = pass.p - engine.chunk_bytes;
    if (++ES.temphilf < engine.chunks_per_block) {
        CopyToDmaBlock(pass.range, drawn, engine.chunk_bytes, pass.w);
        pass.w += engine.chunk_bytes;
        return MouseButtonDown() ? Next::Stop : Next::Chunk;
    }
    CopyToDmaBlock(pass.range, drawn, engine.chunk_bytes, 0);
    pass.w = engine.chunk_bytes;
    pass.block_first += DmaBlockBytes;
    return FinishBlock() ? Next::Block : Next::Stop;
}

// Cursor, colour step, the wait for the transfer and the scope of the chunk
// at p; then p moves on a chunk.
Wait ShowChunk(const DmaEngine& engine, DmaPass& pass)
{
    if (engine.cursor_rows != 0 && pass.p < pass.range.end) {
        ShowPositionCursor(pass.range, pass.p, engine.cursor_first_row, engine.cursor_rows, PlayCursorPlanes);
    }
    if (engine.colour_cycle) ColorCycle();
    const Wait wait = WaitForChunk(engine, pass);
    if (wait != Wait::Chunk) return wait;
    if (engine.scope_always || ES.DispScope >= 1) DrawScope(engine, pass.range, pass.p);
    pass.p += engine.chunk_bytes;
    return Wait::Chunk;
}

Next PlayChunk(const DmaEngine& engine, DmaPass& pass)
{
    return ShowChunk(engine, pass) == Wait::Chunk ? StoreChunk(engine, pass) : Next::Stop;
}

// Every byte of the range is in the block: the display goes on chunk by
// chunk until the transfer has played the last of them.
void PlayOut(const DmaEngine& engine, DmaPass& pass)
{
    while (ShowChunk(engine, pass) == Wait::Chunk && !MouseButtonDown()) {
    }
}

void PlayByDma(const DmaEngine& engine, uint8_t* start, uint8_t* end)
{
    const SampleRange range = RangeOf(start, end);
    DmaPass pass = {range, uint64_t{range.start} + engine.chunk_bytes, engine.chunk_bytes, range.start};
    BeginDots();
    platform::outb(PicMaskPort, PicAllEnabled);
    if (engine.reset_cursor) ES.OldCDisp = NoCursor;
    CopyToDmaBlock(range, range.start, engine.chunk_bytes, 0);
    Next next = Next::Block;
    while (next != Next::Stop) {
        if (next == Next::Block) StartBlock(engine, pass);
        if (pass.p >= range.end) {
            PlayOut(engine, pass);
            break;
        }
        next = PlayChunk(engine, pass);
    }
    EndDmaPass();
}

}  // namespace

void SB_play3(uint8_t* start, uint8_t* end) { PlayByDma(MonoEngine, start, end); }
void SB_Splay0(uint8_t* start, uint8_t* end) { PlayByDma(StereoFullEngine, start, end); }
void SB_Splay1(uint8_t* start, uint8_t* end) { PlayByDma(StereoCursorEngine, start, end); }
