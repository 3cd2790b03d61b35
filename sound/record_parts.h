// Pieces of the recording engines that the playback engines do not need:
// taking chunks out of the DMA block, filling the block, the recording
// cursor in two bit planes, the left button's press counter and the wait
// for a block's end.
#pragma once

#include <cstdint>

#include "sound/engines.h"

constexpr uint8_t DspInputMono = 0xA0;       // DSP 3.xx input mode
constexpr uint8_t DspInputStereo = 0xA8;
constexpr uint16_t DmaCountDone = 0xFFFF;    // the count register after the last byte

// Copies `count` bytes from block_offset of the DMA block to offset `to` of
// the range's buffer; whatever would pass the buffer's end is left out.
void CopyFromDmaBlock(const SampleRange& range, uint32_t block_offset, uint32_t count, uint32_t to);
// Sets the first `count` bytes of the DMA block to `value`.
void FillDmaBlock(uint32_t count, uint8_t value);
// Marks rows [first, first + count) of column x in the bit planes `planes`
// (colour `planes` on the background).
void CursorColumnInPlanes(uint16_t x, uint16_t first, uint16_t count, uint8_t planes);
// The left button was pressed since the mouse driver was last asked
// (int 33h function 5); asking clears the driver's count.
bool LeftButtonPressed();
// Waits until the DMA count reads 0xFFFF (the block is complete).
// False: the left Ctrl key stopped the wait.
bool WaitForBlockEnd();
