// The buffer operations that ask for their range: channel swap and erase.
#include "edit/buffer_ops.h"
#include "edit/dialogs.h"
#include "edit/state_buffers.h"
#include "ui/panel.h"
#include "ui/view.h"

void SwapChannels()
{
    uint32_t start = ES.Auss0, end = ES.Auss1;
    if (!AskAreaBox(start, end, "Swap Channels")) return;
    printwork();
    SampleBuffer edit = EditBuffer();
    SwapPairs(edit, start, end);
    RedrawView(1);
}

void Loeschen(uint32_t start, uint32_t end)
{
    if (!AskAreaBox(start, end, "Erase/Delete")) return;
    printwork();
    SampleBuffer edit = EditBuffer();
    EraseArea(edit, start, end);
    RedrawView(0);
}
