/*
 * Draws and drives the setup-style dialogs. DrawOptionDialog confines the pointer and paints the
 * frame, texts and OK button. AwaitOptionPress is then called once per press: it XORs the
 * highlights on, waits for a press and XORs them off again. CloseOptionDialog redraws the view and
 * frees the pointer to the whole 640x480 screen.
 */
#include "ui/option_dialog.h"

#include "platform/translate.h"
#include "ui/map_mask.h"
#include "ui/mouse.h"
#include "ui/release_wait.h"
#include "ui/text.h"
#include "ui/vga_draw.h"
#include "ui/view.h"
#include "ui/widgets.h"

namespace {

constexpr uint8_t TextColour = 15;
constexpr uint8_t BoxColour = 3;
constexpr uint8_t FrameBevel = 6;
constexpr uint8_t OkBevel = 4;
constexpr uint8_t FullBlock = 0xDB;     // code page 437 full block
constexpr uint8_t InvertColour = 0x8C;  // XOR with colour 12: white <-> colour 3

constexpr uint16_t PointerX1 = 161, PointerY1 = 6, PointerY2 = 240;
constexpr uint16_t OkX1 = 176, OkY1 = 198, OkX2 = 225, OkY2 = 230;

void DrawOkButton()
{
    Box(OkX1, OkY1, OkX2, OkY2, 0xFF);
    teletype("OK", 24, 13, TextColour);
    MBOX(OkX1, OkY1, OkX2, OkY2, BoxColour, OkBevel);
}

// XORing the blocks twice restores the text, so one call draws and the next removes.
void ToggleHighlights(const Highlights& shown)
{
    for (uint8_t i = 0; i < shown.count; ++i) {
        const Highlight& h = shown.items[i];
        telecurs(h.col, h.row, FullBlock, InvertColour, h.cells);
    }
}

// The comparisons are strict, so a press on the button's border pixels does not count as OK.
bool OnOkButton(uint16_t x, uint16_t y) { return x > OkX1 && x < OkX2 && y > OkY1 && y < OkY2; }

}  // namespace

void DrawOptionDialog(const DialogFrame& frame, std::span<const DialogText> texts)
{
    mouse_(0);
    set_mouse_coor(PointerX1, PointerY1, frame.pointerX2, PointerY2);
    Box(frame.x1, frame.y1, frame.x2, frame.y2, AllPlanes);
    for (const DialogText& t : texts) teletype(TR(t.text), t.col, t.row, TextColour);
    MBOX(frame.x1, frame.y1, frame.bevelRight, frame.y2, BoxColour, FrameBevel);
    DrawOkButton();
}

DialogPress AwaitOptionPress(const Highlights& shown)
{
    mouse_(1);
    // The press that was just handled must end first; otherwise it would be read again as the next
    // press.
    WaitForRelease();
    mouse_(0);
    ToggleHighlights(shown);
    mouse_(1);
    DialogPress press{};
    uint16_t buttons = 0;
    // Polls until any button is down; the press takes the position of the first poll that finds
    // one.
    while (mouse_now(press.x, press.y, buttons) == 0) {
    }
    press.ok = OnOkButton(press.x, press.y);
    mouse_(0);
    // Removing the highlights restores the text, so the caller can change its values and the next
    // call shows the new set.
    ToggleHighlights(shown);
    return press;
}

void CloseOptionDialog()
{
    RedrawView(Panel::Redraw);
    mouse_(1);
    // 639 and 479 are the last pixel column and row of the screen.
    set_mouse_coor(0, 0, 639, 479);
}
