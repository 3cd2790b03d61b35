// The buffer operations that ask for their range: channel swap and erase.
#include "edit/buffer_ops.h"
#include "edit/state_buffers.h"
#include "edit/undo.h"
#include "edit/work_status.h"
#include "ui/dialogs/dialogs.h"
#include "ui/mouse.h"
#include "ui/panel.h"

namespace {

// Asks for the range with the scope dialog, then changes it under
// "Working..." and redraws; nothing happens after Cancel.
void ChangeChosenRange(uint32_t start, uint32_t end, const char* title,
                       void (*change)(SampleBuffer&, uint32_t, uint32_t), Panel panel)
{
    if (!AskAreaBox(start, end, title)) return;
    printwork();
    // The channel swap's last pair may take in the byte at the end.
    SaveEditBytes(start, end < start ? start : uint64_t{end} + 1);
    SampleBuffer edit = EditBuffer();
    change(edit, start, end);
    EndWork(panel);
    mouse_(1);  // hidden by the scope dialog's OK
}

}  // namespace

void SwapChannels() { ChangeChosenRange(ES.Auss0, ES.Auss1, "Swap Channels", SwapPairs, Panel::Redraw); }

void Loeschen(uint32_t start, uint32_t end) { ChangeChosenRange(start, end, "Erase/Delete", EraseArea, Panel::Keep); }
