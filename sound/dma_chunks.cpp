/*
 * Maps a playback position to a view column for the position cursor, and a stereo pair's samples
 * to scope rows in each scope layout.
 */
#include "sound/dma_chunks.h"

#include "sound/engines.h"

namespace {

constexpr uint16_t RightTraceRow = 256;  // StereoFull: the right channel below the view

}  // namespace

void ShowPositionCursor(const SampleRange& range, uint64_t p, uint16_t first_row, uint16_t rows, uint8_t planes)
{
    // DispDelta is the divisor below, so zero skips the cursor.
    if (ES.DispCurrent != 1 || ES.DispDelta == 0) return;
    const uintptr_t at = reinterpret_cast<uintptr_t>(range.base) + p;
    const auto first = reinterpret_cast<uintptr_t>(ES.DispAnf);
    if (at < first || at >= reinterpret_cast<uintptr_t>(ES.DispEnd)) return;
    // DispDelta bytes make one column: 2500 bytes past DispAnf at DispDelta 100 give column 25.
    const auto x = static_cast<uint16_t>((at - first) / ES.DispDelta);
    if (x == ES.OldCDisp || x >= ScopeColumns) return;
    ES.OldCDisp = x;
    CursorColumn(x, first_row, rows, planes);
}

uint16_t LeftRow(Scope scope, uint8_t s)
{
    // StereoFull takes the sample whole from row 0; the others halve it from DispAdd, so 200 lands
    // at DispAdd + 100.
    return static_cast<uint16_t>(scope == Scope::StereoFull ? s : ES.DispAdd + s / 2);
}

uint16_t RightRow(Scope scope, uint8_t s, uint16_t half_right_row)
{
    if (scope == Scope::StereoFull) return static_cast<uint16_t>(RightTraceRow + s);
    return static_cast<uint16_t>(ES.DispAdd + half_right_row + s / 2);
}
