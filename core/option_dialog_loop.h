// The loop the setup and sound-device dialogs run: drawn once, each press
// applied at once and the highlights shown again from the edit state, until
// a press on OK (which is applied too) closes the dialog.
#pragma once

#include <cstdint>

#include "ui/option_dialog.h"

inline void RunOptionDialog(void (*draw)(), Highlights (*highlights)(), void (*apply)(uint16_t x, uint16_t y))
{
    draw();
    for (;;) {
        const DialogPress press = AwaitOptionPress(highlights());
        apply(press.x, press.y);
        if (press.ok) break;
    }
    CloseOptionDialog();
}
