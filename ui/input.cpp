/*
 * Edits a fixed-width text field in place at a character cell: each key read goes through edit,
 * then the XOR block cursor is moved from the cell it was on to the new position. Enter returns 1
 * and Escape returns -1. The buffer keeps every change made before either key.
 */
#include "platform/keys.h"
#include "ui/text.h"

namespace {

constexpr uint32_t KeyBackspace = 8;
constexpr uint32_t KeyEnter = 13;
constexpr uint32_t KeyEscape = 27;
constexpr uint32_t FirstCharacter = 32;
constexpr uint32_t ExtendedKey = 0x100;  // 100h + scan code: keys without a character
constexpr uint32_t ScanLeft = 75;
constexpr uint32_t ScanRight = 77;

constexpr uint8_t CursorBlock = 0xDB;   // full block
constexpr uint8_t CursorColour = 0x87;  // colour 7, XOR: a second write removes it
constexpr uint8_t TextColour = 15;

// Applies one key to the text and the cursor position.
void edit(char* buf, uint8_t maxLen, uint8_t& pos, uint32_t k)
{
    // Extended keys only move the cursor; pos may reach maxLen, one cell past the last, where
    // typed characters are dropped.
    if (k >= ExtendedKey) {
        const uint32_t scan = k - ExtendedKey;
        if (scan == ScanLeft && pos > 0) --pos;
        if (scan == ScanRight && pos < maxLen) ++pos;
        return;
    }
    // Typing overwrites and never inserts. Enter (13) and Escape (27) are below 32, so they change
    // nothing here.
    if (k >= FirstCharacter && pos < maxLen) {
        buf[pos++] = static_cast<char>(k);
        return;
    }
    // Backspace blanks the cell left of the cursor without shifting the rest, so the field's width
    // never changes.
    if (k == KeyBackspace && pos > 0) buf[--pos] = ' ';
}

}  // namespace

int Input(uint8_t col, uint8_t row, char* buf, uint8_t maxLen)
{
    uint8_t pos = 0;
    uint8_t shown = 0;
    teletype(buf, col, row, TextColour);
    telecurs(col, row, CursorBlock, CursorColour, 1);
    uint32_t k = 0;
    do {
        k = ReadKey();
        edit(buf, maxLen, pos, k);
        // The block is XORed away at the old cell before the text is rewritten. shown records
        // which cell carries the cursor for the next pass.
        telecurs(static_cast<uint8_t>(col + shown), row, CursorBlock, CursorColour, 1);
        teletype(buf, col, row, TextColour);
        telecurs(static_cast<uint8_t>(col + pos), row, CursorBlock, CursorColour, 1);
        shown = pos;
    } while (k != KeyEnter && k != KeyEscape);
    teletype(buf, col, row, TextColour);
    return k == KeyEnter ? 1 : -1;
}
