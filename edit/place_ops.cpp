// Swap and move: operations that take a destination the user clicks in the
// waveform view.
#include <optional>

#include "edit/buffer_ops.h"
#include "edit/state_buffers.h"
#include "edit/undo.h"
#include "edit/work_status.h"
#include "ui/dialogs/dialog_frame.h"
#include "ui/mouse.h"
#include "ui/panel.h"
#include "ui/view.h"

namespace {

constexpr uint32_t ViewColumns = 640;

// The first byte of the view column under pointer x at the current zoom level.
uint32_t DestinationOf(uint16_t x)
{
    const uint32_t start = ES.Zoom[0][ES.ZoomNr], end = ES.Zoom[1][ES.ZoomNr];
    return x * ((end - start) / ViewColumns) + start;
}

// Shows "select destination" over the freshly drawn view, with the pointer
// free, and waits for a click or a key; Esc gives nothing, anything else the
// offset at the pointer's column. "Working..." is shown once a destination
// is chosen.
std::optional<uint32_t> SelectDestination()
{
    RedrawView(Panel::Redraw);
    ReleasePointer();
    printselect();
    const DialogEvent event = WaitForAction();
    mouse_(1);  // hidden by the box
    if (event.esc) return std::nullopt;
    printwork();
    return DestinationOf(event.x);
}

}  // namespace

void SwapArea()
{
    const std::optional<uint32_t> destination = SelectDestination();
    if (!destination) return;
    const uint32_t n = AreaLength(ES.Auss0, ES.Auss1, ES.VOClength);
    SaveEditBytes(*destination, uint64_t{*destination} + n);
    SaveEditBytes(ES.Auss0, uint64_t{ES.Auss0} + n);
    SampleBuffer edit = EditBuffer();
    SwapBlocks(edit, *destination, ES.Auss0, n);
    EndWork(Panel::Redraw);
}

void MoveArea()
{
    const std::optional<uint32_t> destination = SelectDestination();
    if (!destination) return;
    if (Ausschneiden(CutMode::CutToBuffer)) {
        const uint32_t areaStart = ES.Auss0;
        ES.Auss0 = *destination;
        Einsetzen(InsertMode::Insert);
        ES.Auss0 = areaStart;
        // The insert drew the view and the panel with the destination as the
        // area's start: once more with the marked area as it stays.
        RedrawView(Panel::Redraw);
    }
    mouse_(1);  // hidden by "Working..." once the destination was chosen
}
