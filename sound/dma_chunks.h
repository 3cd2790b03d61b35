// What the DMA players and recorders share: the chunk schedule through the
// 64000-byte blocks and the scope drawn of each chunk.
#pragma once

#include <cstdint>

// Mono: one trace over the view. StereoFull: the left channel over the
// view, the right one below it. StereoHalf: both in the view's two halves.
enum class Scope { Mono, StereoFull, StereoHalf };

// What tells a DMA engine's chunks apart from another's.
struct DmaChunks {
    uint32_t chunk_bytes;      // one scope's worth: 640 samples
    uint8_t chunks_per_block;  // 64000 / chunk_bytes
    uint16_t first_threshold;  // dmahilf at a block start
    bool stereo;               // sample pairs; high-speed commands whatever LowSpeed is
    bool scope_always;         // else only with DispScope
    Scope scope;
};

struct SampleRange;

// Marks the column of position p in the view, once per column: rows
// [first_row, first_row + rows) in the bit planes `planes`. Positions
// outside the view or past its last scope column (its width need not be a
// multiple of 640) get no mark.
void ShowPositionCursor(const SampleRange& range, uint64_t p, uint16_t first_row, uint16_t rows, uint8_t planes);

// The scope rows of a stereo pair's left and right sample. In the view's
// halves the right channel's half begins `half_right_row` rows down.
uint16_t LeftRow(Scope scope, uint8_t s);
uint16_t RightRow(Scope scope, uint8_t s, uint16_t half_right_row);
