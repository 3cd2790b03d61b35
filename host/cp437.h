// Host text (UTF-8) to the code page 437 characters the emulated PC types.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The code page 437 byte of a printable character, or nothing when the code
// page has no such character (control characters included).
std::optional<uint8_t> cp437_from_unicode(char32_t c);

// The code points of UTF-8 text; nothing when the text is not valid UTF-8.
std::optional<std::u32string> decode_utf8(std::string_view text);

// UTF-8 text as code page 437 bytes; nothing when a character has no byte.
std::optional<std::string> utf8_to_cp437(std::string_view text);

}  // namespace host
