// The mouse driver's pointer, drawn by the host over the presented screen.
#pragma once

#include <cstdint>

namespace host {

// Draws the classic arrow (white, black outline, hot spot at its tip) with
// its tip at (x, y) into 0x00RRGGBB pixels of the given size, clipped.
void draw_pointer(uint32_t* pixels, int width, int height, int x, int y);

}  // namespace host
