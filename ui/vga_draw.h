// The VGA drawing layer for mode 12h (640 x 480, 16 colours, four bit planes).
//
// Every operation leaves the card in one state and may assume it on entry:
// graphics controller set/reset 0, enable set/reset 0, mode 0, bit mask FFh;
// sequencer index 2 (map mask) selected with the map mask at 0Fh. `draw0`
// leaves set/reset and the bit mask programmed; `Box` leaves the map mask it
// was given (every caller passes all planes).
#pragma once

#include <cstdint>

// Top row of the waveform area.
constexpr uint16_t AnzOffs = 0;

// BIOS video services.
void GraphMode(uint8_t mode);  // set video mode (12h graphics, 2 text)
void Monitor_(uint8_t on);     // screen refresh on (non-zero) or off
int VGA();                     // 1 when a VGA display is active, else 0

// DAC entries: through the ports, or through the BIOS (which keeps 6 bits).
void setPal(uint8_t entry, uint8_t r, uint8_t g, uint8_t b);
void SetColor(uint16_t entry, uint8_t r, uint8_t g, uint8_t b);

// Colour writes of single pixels and runs; coordinates in pixels.
void draw(uint16_t x, uint16_t y, uint8_t c);
void draw0(uint16_t x, uint16_t y, uint8_t c);
void Vline(uint16_t x, uint16_t y, uint16_t n, uint8_t c);
void Vline1(uint16_t x, uint8_t c);
void line(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t c);
int sign(int32_t v);

// Byte writes through the current map mask.
void GraphLoesch(uint8_t n);
void Box(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t planes);
void Hline(uint16_t x1, uint16_t y, uint16_t x2, uint8_t c);

// One step of the red palette pulse on DAC entry ES.ColorCycleVal.
void ColorCycle();
