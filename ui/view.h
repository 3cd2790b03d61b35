// The waveform view over rows 0-255: drawing the edit buffer (VOCdisp),
// marking with the mouse (AendAusschnitt), the twelve stored marks (SetAuss)
// and moving through the zoom stack (ZoomIn, ZoomOut, ScrollLeft, ScrollRight).
#pragma once

#include <cstdint>

// The part of [start, end) that lies in the edit buffer: end is clamped to
// VOClength and start to end, so no drawing reads past the buffer.
struct ViewRange {
    uint32_t start;
    uint32_t end;
};
ViewRange ClampToBuffer(uint32_t start, uint32_t end);

// Whether a redraw of the waveform also redraws the parameter box and the
// sliders below it.
enum class Panel : uint8_t { Keep = 0, Redraw = 1 };

// Draws [start, end) of the edit buffer with the marked area, then the
// panel if asked.
void VOCdisp(uint32_t start, uint32_t end, Panel panel);
// VOCdisp of the current zoom level.
void RedrawView(Panel panel);

// Drags an edge of the marked area while a button is held (x, y: the press).
void AendAusschnitt(uint16_t x, uint16_t y, uint16_t button);
// Stored mark slot 0..11: button 2 stores, 1 recalls (the panel plays it
// with 3 and 4); waits for the buttons to be released.
void SetAuss(uint8_t slot, uint16_t button);

// Pushes the marked area as the next zoom level and shows it.
void ZoomIn();
// Returns to the previous zoom level.
void ZoomOut();
// Shift the current zoom level by a ScrollDelta-th of its width.
void ScrollLeft();
void ScrollRight();
