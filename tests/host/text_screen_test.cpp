// The text screen of a start-up error: the last 25 lines of the program's
// text output in the BIOS font, and the advice line for each exit code.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/text_screen.h"
#include "machine/font_8x16.h"

namespace host::test {
namespace {

// The row width in pixels of the 640 x 480 picture; each text cell is 8 x 16 pixels.
constexpr int Width = 640;

// The character in cell (column, row), or '?' when no glyph fits.
char cell(const std::vector<uint32_t>& pixels, int column, int row)
{
    // Tries characters 32 to 255 and returns the first whose glyph matches the cell pixel by pixel
    // as lit or unlit, so colour is ignored. A blank cell reads as the space the expectations
    // show.
    for (int c = 32; c < 256; ++c) {
        bool same = true;
        for (int line = 0; line < 16 && same; ++line) {
            for (int x = 0; x < 8 && same; ++x) {
                const bool lit = pixels[(row * 16 + line) * Width + column * 8 + x] != 0;
                // Bit 7 of a font byte is the leftmost pixel of the cell, hence the mask 0x80 >>
                // x.
                same = lit == ((machine::Font8x16[c * 16 + line] & (0x80 >> x)) != 0);
            }
        }
        if (same) return static_cast<char>(c);
    }
    return '?';
}

std::string row_text(const std::vector<uint32_t>& pixels, int row, int count)
{
    std::string text;
    for (int column = 0; column < count; ++column) text += cell(pixels, column, row);
    return text;
}

TEST(TextScreen, ShowsTheLastTwentyFiveLinesCutToEightyColumns)
{
    std::string output;
    for (int n = 1; n <= 30; ++n) output += "line " + std::to_string(n) + "\n";
    output += std::string(79, '-') + "XY\n";
    const std::vector<uint32_t> pixels = text_screen_pixels(output);
    ASSERT_EQ(pixels.size(), 640u * 480u);
    EXPECT_EQ(row_text(pixels, 0, 8), "line 7  ");  // lines 1..6 scrolled away
    EXPECT_EQ(row_text(pixels, 23, 8), "line 30 ");
    EXPECT_EQ(row_text(pixels, 24, 80), std::string(79, '-') + "X");
    // 25 rows of 16 pixels end at y 400, and every pixel below stays 0.
    for (size_t i = 400 * 640; i < pixels.size(); ++i) ASSERT_EQ(pixels[i], 0u) << i;
}

TEST(TextScreen, GermanTextComesBackInCodePage437)
{
    // ö arrives as UTF-8 C3 B6 and is drawn as code page 437 byte 0x94.
    const std::vector<uint32_t> pixels = text_screen_pixels("SONDAX.INI kann nicht ge\xC3\xB6"
                                                            "ffnet werden\n");
    EXPECT_EQ(row_text(pixels, 0, 26),
              "SONDAX.INI kann nicht ge\x94"
              "f");
}

TEST(TextScreen, EveryStartUpCodeHasItsOwnAdvice)
{
    std::vector<std::string> seen;
    // seen collects each advice so that a repeat between codes fails; codes outside 1 to 7,
    // checked below, are not start-up errors.
    for (int code = 1; code <= 7; ++code) {
        EXPECT_TRUE(is_startup_error(code));
        const std::string advice = startup_advice(code);
        EXPECT_NE(advice.find("code " + std::to_string(code)), std::string::npos) << advice;
        EXPECT_EQ(advice.find('\n'), std::string::npos);
        EXPECT_EQ(std::find(seen.begin(), seen.end(), advice), seen.end()) << advice;
        seen.push_back(advice);
    }
    for (int code : {0, 8, 64, 70}) EXPECT_FALSE(is_startup_error(code)) << code;
}

}  // namespace
}  // namespace host::test
