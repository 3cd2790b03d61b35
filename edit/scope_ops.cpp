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
// "Working..." and redraws; nothing happens after Cancel. A change that is
// its own inverse is undone by making it again.
void ChangeChosenRange(uint32_t start, uint32_t end, const char* title,
                       void (*change)(SampleBuffer&, uint32_t, uint32_t), Panel panel, bool undoneByRepeating)
{
    if (!AskAreaBox(start, end, title)) return;
    printwork();
    // The channel swap's last pair may take in the byte at the end.
    const uint64_t written = end < start ? start : uint64_t{end} + 1;
    if (undoneByRepeating) {
        RepeatEditChange(start, written, [change, start, end](uint8_t* bytes) {
            SampleBuffer edit = EditBuffer();
            edit.bytes = bytes;
            change(edit, start, end);
        });
    } else {
        SaveEditBytes(start, written);
    }
    SampleBuffer edit = EditBuffer();
    change(edit, start, end);
    EndWork(panel);
    mouse_(1);  // hidden by the scope dialog's OK
}

}  // namespace

void SwapChannels() { ChangeChosenRange(ES.Auss0, ES.Auss1, "Swap Channels", SwapPairs, Panel::Redraw, true); }

void Loeschen(uint32_t start, uint32_t end)
{
    ChangeChosenRange(start, end, "Erase/Delete", EraseArea, Panel::Keep, false);
}
