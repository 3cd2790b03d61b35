// Text in character cells of the graphics screen (8 x 16 pixels, 80 columns,
// 30 rows) through the BIOS, and the one-line input editor.
#pragma once

#include <cstdint>

// Moves the text cursor to (col, row), then writes s with BIOS teletype in colour c.
void teletype(const char* s, uint8_t col, uint8_t row, uint8_t c);
// Moves the cursor to (col, row) and writes n copies of ch in colour c without moving it.
void telecurs(uint8_t col, uint8_t row, uint8_t ch, uint8_t c, uint8_t n);
// Edits buf (maxLen characters) in place; 1 when ended with Enter, -1 with Escape.
int Input(uint8_t col, uint8_t row, char* buf, uint8_t maxLen);
