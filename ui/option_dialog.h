// The pieces the setup and sound-device dialogs share: a bevelled frame
// with texts and an OK button, option highlights, and the wait for a press.
// Every press is handled by the caller; the dialogs have no cancel.
#pragma once

#include <cstdint>
#include <span>

// Text at a character cell.
struct DialogText {
    uint8_t col, row;
    const char* text;
};

// A selected option: `cells` full blocks XORed over its text cells.
struct Highlight {
    uint8_t col, row, cells;
};

// The highlights of one dialog's current values.
struct Highlights {
    static constexpr uint8_t Capacity = 12;
    Highlight items[Capacity] = {};
    uint8_t count = 0;
    void add(uint8_t col, uint8_t row, uint8_t cells) { items[count++] = {col, row, cells}; }
};

// Frame and pointer range of a dialog, in pixels.
struct DialogFrame {
    uint16_t x1, y1, x2, y2;  // frame cleared and painted as the box
    uint16_t bevelRight;      // right edge of the bevelled box
    uint16_t pointerX2;       // the pointer stays within (161, 6)..(pointerX2, 240)
};

// Hides the pointer, confines it, draws the frame with the texts (translated)
// and the OK button.
void DrawOptionDialog(const DialogFrame& frame, std::span<const DialogText> texts);

// One press inside an open dialog.
struct DialogPress {
    uint16_t x, y;
    bool ok;  // on the OK button: the dialog closes after the press is handled
};

// Waits for the buttons to be released, shows the highlights, waits for a
// press and removes the highlights again. The pointer is hidden on return.
DialogPress AwaitOptionPress(const Highlights& shown);

// The dialog is gone: the view and the panel are redrawn, the pointer is
// shown and may move over the whole screen again.
void CloseOptionDialog();
