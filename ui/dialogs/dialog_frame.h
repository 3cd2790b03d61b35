// What the scope and value dialogs share: their frame, the OK and Cancel
// buttons, the pointer confinement, the wait for the user's next action and
// the pixel zones the action is judged by.
#pragma once

#include <cstdint>

// A rectangle of pointer positions, bounds inclusive.
struct Zone {
    uint16_t x1, y1, x2, y2;
    bool contains(uint16_t x, uint16_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

constexpr Zone OkZone{296, 165, 343, 199};
constexpr Zone CancelZone{361, 165, 434, 199};

// Text inside the dialogs: colour and the column of titles and choices.
constexpr uint8_t DialogTextColour = 15;
constexpr uint8_t TitleColumn = 38;

// The user's next action: where the pointer was, the buttons held, and
// whether it was the Esc key (any other key is read and forgotten).
struct DialogEvent {
    uint16_t x, y, buttons;
    bool esc;
};

// Clears the dialog rectangle with its text under it (draw the texts
// between the two calls) and paints it as a bevelled box.
void ClearDialog(uint16_t top);
void PaintDialog(uint16_t top);
// The OK and Cancel buttons in text row 11.
void DrawDialogButtons();
// Writes title followed by ":" at (TitleColumn, row).
void DrawTitle(const char* title, uint8_t row);

// Keeps the pointer inside the dialog, or gives it the whole screen back.
void ConfineToDialog();
void ReleasePointer();
// The way out of a cancelled dialog: the pointer is free and shown again
// and the waveform view with its panel is drawn over the dialog.
void CloseCancelled();

// Shows the pointer, waits until no button is down, then until a button is
// down or a key is waiting, reads that key and hides the pointer again.
DialogEvent WaitForAction();
