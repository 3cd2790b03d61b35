// Swap and move: operations that take a destination the user clicks in the
// waveform view.
#include <optional>

#include "edit/buffer_ops.h"
#include "edit/state_buffers.h"
#include "platform/keys.h"
#include "ui/mouse.h"
#include "ui/panel.h"
#include "ui/release_wait.h"
#include "ui/view.h"

namespace {

constexpr uint16_t ViewColumns = 640;
constexpr uint16_t ScreenRight = 639, ScreenBottom = 479;

// The first byte of the view column under pointer x at the current zoom level.
uint32_t DestinationOf(uint16_t x)
{
    const uint32_t start = ES.Zoom[0][ES.ZoomNr], end = ES.Zoom[1][ES.ZoomNr];
    return x * ((end - start) / ViewColumns) + start;
}

// Shows "select destination" over the freshly drawn view and waits for a
// click or a key; Esc gives nothing, anything else the offset at the
// pointer's column. "Working..." is shown once a destination is chosen.
std::optional<uint32_t> SelectDestination()
{
    RedrawView(1);
    set_mouse_coor(0, 0, ScreenRight, ScreenBottom);
    printselect();
    mouse_(1);
    WaitForRelease();
    uint16_t x = 0, y = 0, buttons = 0;
    while (mouse_now(x, y, buttons) == 0 && !KeyWaiting()) {
    }
    mouse_(0);
    if (KeyWaiting() && ReadKey() == keycode::Esc) return std::nullopt;
    printwork();
    return DestinationOf(x);
}

}  // namespace

void SwapArea()
{
    const std::optional<uint32_t> destination = SelectDestination();
    if (!destination) return;
    SampleBuffer edit = EditBuffer();
    SwapBlocks(edit, *destination, ES.Auss0, AreaLength(ES.Auss0, ES.Auss1, ES.VOClength));
    RedrawView(1);
}

void MoveArea()
{
    const std::optional<uint32_t> destination = SelectDestination();
    if (!destination || !Ausschneiden(CutMode::CutToBuffer)) return;
    const uint32_t areaStart = ES.Auss0;
    ES.Auss0 = *destination;
    Einsetzen(InsertMode::Insert);
    ES.Auss0 = areaStart;
    mouse_(1);
}
