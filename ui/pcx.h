// The panel picture: a 16-colour planar PCX file decoded straight into the
// display memory, plane line by plane line.
#pragma once

#include <cstdint>

// Largest part of a picture file that is read; the rest is never drawn.
constexpr uint32_t PictureReadLimitBytes = 57000;

// Draws picture n (file "sondax.00n") from the top-left corner down.
// 1 when the file was opened and drawn as far as its data goes; 0 when it
// cannot be opened or names no line length (nothing is drawn then).
int xload(uint8_t n);
