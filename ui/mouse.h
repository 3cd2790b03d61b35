// The program's mouse calls (int 33h).
#pragma once

#include <cstdint>

// Reset and show the pointer; 0 when there is no driver.
uint16_t mouse_init();
// on != 0: show the pointer; 0: hide it.
void mouse_(uint8_t on);
// Position and buttons (bit 0 left, 1 right, 2 middle); returns the buttons too.
uint16_t mouse_now(uint16_t& x, uint16_t& y, uint16_t& buttons);
// The left button was pressed since the driver was last asked (int 33h
// function 5); asking clears the driver's count.
bool LeftButtonPressed();
// Confines the pointer to x1..x2, y1..y2.
void set_mouse_coor(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
