/*
 * Recalls or stores the marked area in one of twelve ES.Auss slots. Button 1 copies the slot into
 * Auss0/Auss1 and redraws the view, and button 2 saves the current mark.
 */
#include "state/edit_state.h"
#include "ui/release_wait.h"
#include "ui/view.h"

namespace {
constexpr uint8_t StoredMarkSlots = 12;
}

void SetAuss(uint8_t slot, uint16_t button)
{
    if (slot < StoredMarkSlots) {
        switch (button) {
        case 1:
            ES.Auss0 = ES.Auss[slot][0];
            ES.Auss1 = ES.Auss[slot][1];
            RedrawView(Panel::Redraw);
            break;
        case 2:
            ES.Auss[slot][0] = ES.Auss0;
            ES.Auss[slot][1] = ES.Auss1;
            break;
        }
    }
    WaitForRelease();
}
