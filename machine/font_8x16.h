// The BIOS character font of mode 12h: 8 x 16 pixels, code page 437.
#pragma once

#include <array>
#include <cstdint>

namespace machine {

constexpr int Font8x16Height = 16;  // scan lines a character cell

// Glyph of character c: bytes [c * 16, c * 16 + 16), top row first, bit 7 leftmost.
extern const std::array<uint8_t, 256 * Font8x16Height> Font8x16;

}  // namespace machine
