#include <algorithm>
#include <cstdint>

#include "state/edit_state.h"
#include "ui/view.h"

namespace {

constexpr uint8_t DeepestZoomLevel = 50;
constexpr uint32_t ZoomColumns = 641;            // a zoom level is at least this many samples wide
constexpr uint32_t WidenedColumns = 642;         // a narrower marked area is widened to this
constexpr uint32_t SaneOffsetLimit = 100000000;  // larger marks, beyond a larger buffer, are taken as garbage

uint32_t& LevelStart() { return ES.Zoom[0][ES.ZoomNr]; }
uint32_t& LevelEnd() { return ES.Zoom[1][ES.ZoomNr]; }

// The scroll step: a ScrollDelta-th of the view, kept to 16 bits.
uint32_t ScrollStep() { return ((LevelEnd() - LevelStart()) / ES.ScrollDelta) & 0xFFFF; }

// A buffer larger than the limit has marks up to its end.
uint32_t SaneLimit() { return std::max(SaneOffsetLimit, ES.VOClength); }

// Near the top of the offsets the widened area ends at the last one
// rather than wrapping round to the start of the buffer.
uint32_t WidenedEnd(uint32_t channels)
{
    return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{ES.Auss0} + channels * WidenedColumns, UINT32_MAX));
}

}  // namespace

void ZoomIn()
{
    if (ES.ZoomNr >= DeepestZoomLevel) return;
    const uint32_t channels = ES.Stereo + 1u;
    if (ES.Auss1 - ES.Auss0 < channels * ZoomColumns) ES.Auss1 = WidenedEnd(channels);
    if (ES.Auss0 > SaneLimit()) ES.Auss0 = 0;
    if (ES.Auss1 > SaneLimit()) ES.Auss1 = channels * 640;
    ++ES.ZoomNr;
    LevelStart() = ES.Auss0;
    LevelEnd() = ES.Auss1;
    VOCdisp(ES.Auss0, ES.Auss1, Panel::Redraw);
}

void ZoomOut()
{
    if (ES.ZoomNr == 0) return;
    --ES.ZoomNr;
    RedrawView(Panel::Redraw);
}

void ScrollRight()
{
    const uint32_t d = ScrollStep();
    if (uint64_t{LevelEnd()} + d > ES.VOClength) {
        // A view wider than the buffer starts at 0 rather than wrapping round.
        const uint32_t span = d * ES.ScrollDelta;
        LevelEnd() = ES.VOClength;
        LevelStart() = ES.VOClength > span ? ES.VOClength - span : 0;
    } else {
        LevelStart() += d;
        LevelEnd() += d;
    }
    RedrawView(Panel::Redraw);
}

void ScrollLeft()
{
    const uint32_t d = ScrollStep();
    if (LevelStart() < d) {
        LevelEnd() = d * ES.ScrollDelta;
        LevelStart() = 0;
    } else {
        LevelStart() -= d;
        LevelEnd() -= d;
    }
    RedrawView(Panel::Redraw);
}
