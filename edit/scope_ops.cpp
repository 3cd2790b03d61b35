// The buffer operations that ask for their range: channel swap and erase.
#include "edit/buffer_ops.h"
#include "edit/dialogs.h"
#include "edit/state_buffers.h"
#include "edit/work_status.h"
#include "ui/mouse.h"
#include "ui/panel.h"

void SwapChannels()
{
    uint32_t start = ES.Auss0, end = ES.Auss1;
    if (!AskAreaBox(start, end, "Swap Channels")) return;
    printwork();
    SampleBuffer edit = EditBuffer();
    SwapPairs(edit, start, end);
    EndWork(Panel::Redraw);
    mouse_(1);  // hidden by the scope dialog's OK
}

void Loeschen(uint32_t start, uint32_t end)
{
    if (!AskAreaBox(start, end, "Erase/Delete")) return;
    printwork();
    SampleBuffer edit = EditBuffer();
    EraseArea(edit, start, end);
    EndWork(Panel::Keep);
    mouse_(1);  // hidden by the scope dialog's OK
}
