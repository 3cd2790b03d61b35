/*
 * Paints a fixed arrow pattern straight into a pixel buffer, cell by cell, skipping transparent
 * cells.
 */
#include "host/pointer_overlay.h"

namespace host {

namespace {

constexpr uint32_t Outline = 0x000000;
constexpr uint32_t Fill = 0xFFFFFF;

// 'X' outline, '.' fill, blank transparent.
constexpr const char* Arrow[] = {
    "X", "XX", "X.X", "X..X", "X...X", "X....X", "X.....X", "X......X", "X.......X", "X........X", "X.....XXXXX",
    "X..X..X", "X.X X..X",
    // clang-format off
    "XX  X..X",
    "X    X..X",
    "     X..X",
    "      X..X",
    "      X..X",
    "       XX",
    // clang-format on
};

}  // namespace

void draw_pointer(uint32_t* pixels, int width, int height, int x, int y)
{
    // Rows differ in length; each is drawn to its own terminator, and cells off the buffer are
    // skipped one by one, so a tip at x = width - 3 shows only the first three columns.
    for (int row = 0; row < static_cast<int>(sizeof Arrow / sizeof Arrow[0]); ++row) {
        const int py = y + row;
        if (py < 0 || py >= height) continue;
        for (int column = 0; Arrow[row][column] != 0; ++column) {
            const int px = x + column;
            const char cell = Arrow[row][column];
            if (px < 0 || px >= width || cell == ' ') continue;
            // The buffer is row-major: pixel (px, py) is at py * width + px.
            pixels[py * width + px] = cell == 'X' ? Outline : Fill;
        }
    }
}

}  // namespace host
