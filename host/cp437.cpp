#include "host/cp437.h"

#include "machine/cp437.h"

namespace host {

namespace {

constexpr char32_t GreekSmallBeta = 0x03B2;  // shares E1h with sharp s
constexpr char32_t GreekSmallMu = 0x03BC;    // shares E6h with the micro sign

}  // namespace

std::optional<uint8_t> cp437_from_unicode(char32_t c)
{
    if (c >= 0x20 && c < 0x7F) return static_cast<uint8_t>(c);
    if (c == GreekSmallBeta) return 0xE1;
    if (c == GreekSmallMu) return 0xE6;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        if (machine::cp437_glyph(static_cast<uint8_t>(byte)) == c) return static_cast<uint8_t>(byte);
    }
    return std::nullopt;
}

namespace {

// Length of a UTF-8 sequence from its lead byte; 0 for a byte that cannot lead.
int sequence_length(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Smallest code point that needs a sequence of this length (no overlong forms).
constexpr char32_t MinimumOfLength[5] = {0, 0, 0x80, 0x800, 0x10000};

}  // namespace

std::optional<std::u32string> decode_utf8(std::string_view text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = sequence_length(lead);
        if (length == 0 || i + length > text.size()) return std::nullopt;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < MinimumOfLength[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        out.push_back(c);
        i += length;
    }
    return out;
}

std::optional<std::string> utf8_to_cp437(std::string_view text)
{
    const auto code_points = decode_utf8(text);
    if (!code_points) return std::nullopt;
    std::string out;
    for (char32_t c : *code_points) {
        const auto byte = cp437_from_unicode(c);
        if (!byte) return std::nullopt;
        out.push_back(static_cast<char>(*byte));
    }
    return out;
}

}  // namespace host
