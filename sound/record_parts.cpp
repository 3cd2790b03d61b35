// The recording engines' own shared pieces.
#include "sound/record_parts.h"

#include <algorithm>
#include <vector>

#include "core/edit_state.h"
#include "platform/pc.h"
#include "ui/map_mask.h"

namespace {

constexpr uint16_t LeftButton = 0;  // int 33h button number

uint32_t DmaBlockAddress() { return ES.Point - platform::LowMemoryWindowBase; }

}  // namespace

void CopyFromDmaBlock(const SampleRange& range, uint32_t block_offset, uint32_t count, uint32_t to)
{
    if (to >= range.size) return;
    // A start at or past the buffer's size copies nothing, else the count is cut at the buffer's
    // end: size 1000, to 900, count 640 copies 100 bytes.
    const uint32_t n = std::min(count, range.size - to);
    platform::pc().low_read(range.pointer(to), DmaBlockAddress() + block_offset, n);
}

void FillDmaBlock(uint32_t count, uint8_t value)
{
    // The value is laid out in a temporary vector so the block is written with one low_write call.
    const std::vector<uint8_t> bytes(count, value);
    platform::pc().low_write(DmaBlockAddress(), bytes.data(), count);
}

void CursorColumnInPlanes(uint16_t x, uint16_t first, uint16_t count, uint8_t planes)
{
    SetMapMask(planes);
    DotColumn(x);
    for (uint16_t y = first; y < first + count; ++y) Dot(x, y, TraceColour);
    // All planes again, so later drawing is not confined to the cursor's planes.
    SetMapMask(AllPlanes);
}

bool LeftButtonPressed() { return platform::pc().mouse_presses(LeftButton) != 0; }

bool WaitForBlockEnd()
{
    do {
        // Ctrl is checked before each count read, so a held key ends even a wait whose count never
        // reaches 0xFFFF.
        if (LeftCtrlHeld()) return false;
    } while (ReadDmaCount() != DmaCountDone);
    return true;
}
