// Text read back from a screenshot: each 8 x 16 cell whose lit pixels form
// a glyph of the BIOS font gives that character, any other cell '?'.
// Cells must have a black background (colour 0), as text written with the
// BIOS has, unless the text's colour (ink, 0x00RRGGBB) is given: then only
// pixels of that colour count, as for text inside the panel's boxes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/font_8x16.h"

namespace e2e {

inline char CellChar(const std::vector<uint32_t>& pixels, int column, int row, uint32_t ink = 0)
{
    uint8_t bits[16] = {};
    for (int line = 0; line < 16; ++line)
        for (int x = 0; x < 8; ++x)
            if (const uint32_t pixel = pixels[static_cast<size_t>(row * 16 + line) * 640 + column * 8 + x];
                ink ? pixel == ink : pixel != 0)
                bits[line] |= static_cast<uint8_t>(0x80 >> x);
    for (int ch = 32; ch < 256; ++ch)
        if (std::equal(bits, bits + 16, &machine::Font8x16[ch * 16])) return static_cast<char>(ch);
    return '?';
}

// count cells from (column, row) of a 640 x 480 screenshot.
inline std::string ScreenText(const std::vector<uint32_t>& pixels, int column, int row, int count, uint32_t ink = 0)
{
    std::string text;
    if (pixels.size() < 640u * 480u) return text;
    for (int i = 0; i < count; ++i) text += CellChar(pixels, column + i, row, ink);
    return text;
}

}  // namespace e2e
