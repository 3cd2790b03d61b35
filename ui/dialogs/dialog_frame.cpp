/*
 * Draws the frame and OK and Cancel buttons the dialogs share, limits the pointer, and waits for
 * the user's next action. Callers clear with ClearDialog, write their texts, then call PaintDialog
 * and DrawDialogButtons. WaitForAction shows the pointer only while it waits and returns with it
 * hidden.
 */
#include "ui/dialogs/dialog_frame.h"

#include <string>

#include "platform/keys.h"
#include "ui/map_mask.h"
#include "ui/mouse.h"
#include "ui/release_wait.h"
#include "ui/text.h"
#include "ui/vga_draw.h"
#include "ui/view.h"
#include "ui/widgets.h"

namespace {

constexpr uint16_t DialogLeft = 280, DialogRight = 450, DialogBottom = 220;
constexpr uint8_t BoxColour = 3, BoxBevel = 5;
constexpr uint16_t ButtonTop = 164, ButtonBottom = 200;
constexpr uint8_t ButtonRow = 11;
constexpr Zone DialogPointerLimits{285, 75, 445, 215};
constexpr uint16_t ScreenRight = 639, ScreenBottom = 479;

// Clears the button, writes its label and paints its bevel; the clear stops
// short of the bevel's right edge on the OK button, as the frame was drawn.
void Button(uint16_t x1, uint16_t clearRight, uint16_t boxRight, const char* label, uint8_t col)
{
    Box(x1, ButtonTop, clearRight, ButtonBottom, AllPlanes);
    teletype(label, col, ButtonRow, DialogTextColour);
    MBOX(x1, ButtonTop, boxRight, ButtonBottom, BoxColour, BoxBevel);
}

}  // namespace

void ClearDialog(uint16_t top) { Box(DialogLeft, top, DialogRight, DialogBottom, AllPlanes); }

void PaintDialog(uint16_t top) { MBOX(DialogLeft, top, DialogRight, DialogBottom, BoxColour, BoxBevel); }

void DrawDialogButtons()
{
    // OK is cleared only up to x = 348, two pixels short of its bevel's right edge at 350. Cancel
    // is cleared right up to its edge at 438.
    Button(290, 348, 350, "OK", 39);
    Button(360, 438, 438, "Cancel", 47);
}

void DrawTitle(const char* title, uint8_t row)
{
    teletype((std::string(title) + ":").c_str(), TitleColumn, row, DialogTextColour);
}

void ConfineToDialog()
{
    const Zone& z = DialogPointerLimits;
    set_mouse_coor(z.x1, z.y1, z.x2, z.y2);
}

void ReleasePointer() { set_mouse_coor(0, 0, ScreenRight, ScreenBottom); }

void CloseCancelled()
{
    ReleasePointer();
    mouse_(1);
    RedrawView(Panel::Redraw);
}

DialogEvent WaitForAction()
{
    mouse_(1);
    // A button still held from the previous click must be let go first, or it would count at once
    // as the next action.
    WaitForRelease();
    DialogEvent event{};
    while (mouse_now(event.x, event.y, event.buttons) == 0 && !KeyWaiting()) {
    }
    mouse_(0);
    // Any waiting key is read and so removed from the queue. A click leaves esc false.
    if (KeyWaiting()) event.esc = ReadKey() == keycode::Esc;
    return event;
}
