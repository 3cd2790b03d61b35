#include "ui/view.h"

#include <array>

#include "platform/pc.h"
#include "state/edit_state.h"
#include "ui/map_mask.h"
#include "ui/mouse.h"
#include "ui/panel.h"
#include "ui/vga_draw.h"

namespace {

constexpr int ViewColumns = 640;
constexpr uint16_t MarkRows = 255;  // rows 0-254, as Vline1
constexpr uint16_t BytesPerRow = 80;
constexpr uint8_t TraceColour = 10;
constexpr uint8_t MarkColour = 4;      // bit plane 2 alone: red behind the trace
constexpr uint8_t SilenceByte = 127;   // what lies beyond the edit buffer
constexpr uint16_t MonoStartRow = 64;  // a line-mode trace is joined from here
constexpr uint16_t StereoStartLevel = 63;
constexpr uint16_t RightBandRow = 126;  // first row of the second channel's band

// A vertical run of the bar mode: first row and the length passed to Vline.
struct Bar {
    uint16_t row;
    uint16_t length;
};

Bar MonoBar(uint8_t v)
{
    if (v <= 126) return {v, static_cast<uint16_t>(2 * (127 - v))};
    return {static_cast<uint16_t>(255 - v), static_cast<uint16_t>(2 * v - 254)};
}

Bar LeftBar(uint8_t l)
{
    if (l <= 63) return {l, static_cast<uint16_t>(2 * (63 - l))};
    return {static_cast<uint16_t>(128 - l), static_cast<uint16_t>(2 * l - 126)};
}

Bar RightBar(uint8_t r)
{
    if (r <= 62) return {static_cast<uint16_t>(r + RightBandRow), static_cast<uint16_t>(2 * (63 - r))};
    return {static_cast<uint16_t>(253 - r), static_cast<uint16_t>(2 * r - 126)};
}

void DrawBar(uint16_t x, Bar bar) { Vline(x, bar.row, bar.length, TraceColour); }

uint8_t SampleAt(uint32_t p) { return p < ES.VOClength ? ES.VOCp[p] : SilenceByte; }

using ColumnOffsets = std::array<uint32_t, ViewColumns>;

// The offset each column shows: one step a column; in stereo the pair at an
// even offset (an odd step then advances by step - 1).
ColumnOffsets OffsetsOf(uint32_t start, uint32_t step)
{
    ColumnOffsets offsets;
    uint32_t p = start;
    for (uint32_t& offset : offsets) {
        if (ES.Stereo) p &= ~1u;
        offset = p;
        p += step;
    }
    return offsets;
}

// Columns first..last in bit plane 2, rows 0-254: the pixels a Vline1 per
// column gives, with whole bytes written as bytes (an eighth of the accesses).
void MarkColumns(uint16_t first, uint16_t last)
{
    SetMapMask(MarkColour);
    uint16_t x = first;
    for (; x <= last && x % 8 != 0; ++x) Vline1(x, MarkColour);
    for (; x + 7 <= last; x += 8) {
        for (uint16_t row = AnzOffs; row < AnzOffs + MarkRows; ++row) {
            platform::vram_write(static_cast<uint16_t>(row * BytesPerRow + x / 8), 0xFF);
        }
    }
    for (; x <= last; ++x) Vline1(x, MarkColour);
    SetMapMask(AllPlanes);
}

// The columns whose offset lies in [Auss0, Auss1], both ends included; the
// offsets grow with the column, so they are one run.
void MarkArea(const ColumnOffsets& offsets)
{
    int first = -1, last = -1;
    for (int x = 0; x < ViewColumns; ++x) {
        if (ES.Auss0 <= offsets[x] && offsets[x] <= ES.Auss1) {
            if (first < 0) first = x;
            last = x;
        }
    }
    if (first >= 0) MarkColumns(static_cast<uint16_t>(first), static_cast<uint16_t>(last));
}

// A bar per column, or a trace joining the samples.
void DrawMono(const ColumnOffsets& offsets, bool lines)
{
    uint16_t previous_x = 0;
    uint16_t previous_row = MonoStartRow;
    for (uint16_t x = 0; x < ViewColumns; ++x) {
        const uint8_t v = SampleAt(offsets[x]);
        if (lines) line(previous_x, previous_row, x, v, TraceColour);
        else DrawBar(x, MonoBar(v));
        previous_x = x;
        previous_row = v;
    }
}

// The first channel in rows 0-128, the second in 126-253.
void DrawStereo(const ColumnOffsets& offsets, bool lines)
{
    uint16_t previous_x = 0;
    uint16_t previous_l = StereoStartLevel;
    uint16_t previous_r = StereoStartLevel;
    for (uint16_t x = 0; x < ViewColumns; ++x) {
        const uint8_t l = SampleAt(offsets[x]) / 2;
        if (lines) line(previous_x, previous_l, x, l, TraceColour);
        else DrawBar(x, LeftBar(l));
        previous_x = x;
        previous_l = l;
        const uint8_t r = SampleAt(offsets[x] + 1) / 2;
        if (lines) line(x, previous_r + RightBandRow, x, r + RightBandRow, TraceColour);
        else DrawBar(x, RightBar(r));
        previous_r = r;
    }
}

}  // namespace

ViewRange ClampToBuffer(uint32_t start, uint32_t end)
{
    if (end > ES.VOClength) end = ES.VOClength;
    if (start > end) start = end;
    return {start, end};
}

void VOCdisp(uint32_t start, uint32_t end, Panel panel)
{
    mouse_(0);
    SetMapMask(AllPlanes);
    GraphLoesch(0);
    const ViewRange range = ClampToBuffer(start, end);
    start = range.start;
    uint32_t length = range.end - start;
    if (ES.Stereo) {
        start &= ~1u;
        length = (range.end - start) & ~1u;
    }
    // Shorter than half a second: a joined trace; PlaySpeed counts per channel.
    const bool lines = length < (ES.Stereo ? ES.PlaySpeed : ES.PlaySpeed / 2);
    // The marking goes first: the trace's colour writes then cover it.
    const ColumnOffsets offsets = OffsetsOf(start, length / ViewColumns);
    MarkArea(offsets);
    if (ES.Stereo) DrawStereo(offsets, lines);
    else DrawMono(offsets, lines);
    mouse_(1);
    if (panel == Panel::Redraw) PARAdisp();
}

void RedrawView(Panel panel) { VOCdisp(ES.Zoom[0][ES.ZoomNr], ES.Zoom[1][ES.ZoomNr], panel); }
