// Code page 437, the character set of the PC's BIOS and DOS, as Unicode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace machine {

// The Unicode code point of the glyph the VGA shows for character c
// (characters 1..31 and 127 are pictures: smileys, arrows, a house).
char32_t cp437_glyph(uint8_t c);

// Text written to a DOS console, as UTF-8 for the host's terminal. Line
// feed, carriage return, backspace and tab stay control characters; the
// bell and NUL make no output; other bytes become their glyphs.
std::string cp437_console_to_utf8(const char* text, size_t length);

}  // namespace machine
