// Dragging an edge of the marked area: only the marking plane (bit plane 2)
// of the columns between the old and the new edge is repainted while the
// button is held, and the moving edge is shown at text column 46.
#include "platform/pc.h"
#include "state/edit_state.h"
#include "ui/map_mask.h"
#include "ui/mouse.h"
#include "ui/panel.h"
#include "ui/text.h"
#include "ui/vga_draw.h"
#include "ui/view.h"

namespace {

constexpr uint32_t ViewColumns = 640;
constexpr uint16_t LastColumn = ViewColumns - 1;
constexpr uint8_t MarkPlane = 4;
constexpr uint8_t ReadoutColumn = 46;
constexpr uint8_t PositionRow = 26;  // labelled "MEnde: "
constexpr uint8_t LengthRow = 27;    // labelled "delta: "

struct Drag {
    uint32_t view_start;
    uint32_t step;  // bytes per column
    bool start_moves;
    uint16_t fixed;  // column of the edge that stays (a)
    uint16_t edge;   // column of the moving edge as painted (e)
    uint32_t q = 0;  // offset of the moving edge
};

uint32_t Pos(const Drag& d, uint32_t column) { return column * d.step + d.view_start; }

// The column showing an offset, kept to the view: an offset left of the
// view gives column 0, one right of it column 639.
uint16_t ColumnOf(const Drag& d, uint32_t offset)
{
    if (offset <= d.view_start) return 0;
    if (d.step == 0) return LastColumn;
    const uint32_t column = (offset - d.view_start) / d.step;
    return column > LastColumn ? LastColumn : static_cast<uint16_t>(column);
}

// The right button takes the edge nearer to the press; the others move the end.
Drag StartDrag(uint16_t x, uint16_t button)
{
    const ViewRange view = ClampToBuffer(ES.Zoom[0][ES.ZoomNr], ES.Zoom[1][ES.ZoomNr]);
    const uint16_t column = x > LastColumn ? LastColumn : x;
    Drag d{view.start, (view.end - view.start) / ViewColumns, false, column, column};
    if (button == 2) {
        d.start_moves = Pos(d, column) <= (uint64_t{ES.Auss0} + ES.Auss1) / 2;
        d.fixed = ColumnOf(d, d.start_moves ? ES.Auss1 : ES.Auss0);
    }
    d.edge = d.fixed;
    return d;
}

void PaintMarking(uint16_t first, uint16_t last, uint8_t colour)
{
    for (uint32_t column = first; column <= last; ++column) Vline1(static_cast<uint16_t>(column), colour);
}

// A value at column 46 of row: bytes or minutes:seconds by Sek. A length
// is negative while the moving edge is on the other side of the fixed one.
void Readout(uint8_t row, int64_t value, const char* bytes_format, const char* time_format)
{
    teletype("", ReadoutColumn, row, 15);
    if (ES.Sek) {
        uint32_t minutes, seconds;
        TimeOfBytes(static_cast<uint32_t>(value), minutes, seconds);
        platform::console_printf(time_format, static_cast<int>(minutes), static_cast<int>(seconds));
    } else {
        platform::console_printf(bytes_format, static_cast<long long>(value));
    }
}

void MoveStart(Drag& d, uint16_t mx)
{
    if (mx > d.fixed) mx = d.fixed;
    if (mx < d.edge) PaintMarking(mx, d.edge, MarkPlane);
    else if (mx > d.edge) PaintMarking(d.edge, mx, 0);
    d.edge = mx;
    d.q = Pos(d, mx);
    Readout(PositionRow, d.q, "%lld    \n", "%02d:%02d   \n");
    Readout(LengthRow, int64_t{ES.Auss1} - d.q, "%lld    \n", "%02d:%02d  \n");
}

// The end stays at least one column right of the fixed edge.
void MoveEnd(Drag& d, uint16_t mx)
{
    if (mx > LastColumn) mx = LastColumn;
    if (mx <= d.fixed) mx = d.fixed + 1;
    if (mx > d.edge) PaintMarking(d.edge, mx - 1, MarkPlane);
    else if (mx < d.edge) PaintMarking(mx, d.edge - 1, 0);
    d.edge = mx;
    d.q = Pos(d, mx);
    if (d.q > 1) {
        Readout(PositionRow, d.q, "%lld   \n", "%02d:%02d \n");
        Readout(LengthRow, int64_t{d.q} - ES.Auss0, "%lld  \n", "%02d:%02d \n");
    }
}

// Follows the pointer until the buttons are up; every press, however short,
// gets at least two passes.
void Follow(Drag& d)
{
    int countdown = 3;
    for (;;) {
        uint16_t mx, my, buttons;
        mouse_now(mx, my, buttons);
        if (buttons == 0 && countdown <= 1) break;
        SetMapMask(MarkPlane);
        if (d.start_moves) MoveStart(d, mx);
        else MoveEnd(d, mx);
        if (countdown > 1) --countdown;
    }
}

}  // namespace

void AendAusschnitt(uint16_t x, uint16_t /*y*/, uint16_t button)
{
    mouse_(0);
    ES.WhatsMarked = 1;
    Drag d = StartDrag(x, button);
    SetMapMask(MarkPlane);
    GraphLoesch(0);
    if (button != 2) ES.Auss0 = Pos(d, d.fixed);
    // The panel is drawn in all planes; only the drag works in plane 2.
    SetMapMask(AllPlanes);
    PARAdisp();
    Follow(d);
    if (d.start_moves) ES.Auss0 = d.q;
    else ES.Auss1 = d.q;
    SetMapMask(AllPlanes);
    mouse_(1);
    PARAdisp();
}
