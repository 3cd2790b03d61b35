// The video BIOS: characters in cells of the graphics screen, XOR writes,
// the teletype's cursor, wrapping and scrolling, and text-mode output to
// the host console.
#include <gtest/gtest.h>

#include "machine/bios_video.h"
#include "machine/font_8x16.h"
#include "machine/vga.h"
#include "tests/machine/virtual_pc.h"

namespace machine {
namespace {

class BiosVideoTest : public ::testing::Test {
protected:
    test::VirtualPc pc;
    Machine& m = *pc;

    void SetUp() override { m.bios_set_mode(0x12); }

    // Paints a cell in a pattern of all 16 colours, straight into the planes.
    void paint_cell(int column, int row)
    {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) set_pixel(column * 8 + x, row * 16 + y, (x + 3 * y) & 15);
    }
    void set_pixel(int x, int y, int colour)
    {
        for (int k = 0; k < 4; ++k) {
            uint8_t& byte = m.vga().plane(k)[y * 80 + x / 8];
            uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            byte = (colour >> k & 1) ? byte | bit : byte & ~bit;
        }
    }
    std::vector<int> cell(int column, int row)
    {
        std::vector<int> colours;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) colours.push_back(m.vga().pixel(column * 8 + x, row * 16 + y));
        return colours;
    }
    // The cell as a glyph drawn with glyph pixels `on` and the others `off`.
    static std::vector<int> glyph_cell(uint8_t ch, int on, int off)
    {
        std::vector<int> colours;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) colours.push_back((Font8x16[ch * 16 + y] & (0x80 >> x)) ? on : off);
        return colours;
    }
    void teletype(const char* text, uint8_t colour)
    {
        for (const char* p = text; *p; ++p) m.bios_teletype(static_cast<uint8_t>(*p), colour);
    }
};

TEST_F(BiosVideoTest, CharacterDrawsGlyphInColourAndClearsTheRest)
{
    paint_cell(2, 1);
    m.bios_set_cursor(1, 2);
    m.bios_teletype('A', 14);
    EXPECT_EQ(cell(2, 1), glyph_cell('A', 14, 0));
    EXPECT_EQ(m.vga().pixel(15, 16), 0) << "cell to the left untouched";
}

TEST_F(BiosVideoTest, XorCharacterWrittenTwiceRestoresTheCell)
{
    paint_cell(40, 3);
    const std::vector<int> before = cell(40, 3);
    m.bios_set_cursor(3, 40);
    m.bios_write_char(0xDB, 0x87, 1);  // the input line's cursor block
    std::vector<int> once = cell(40, 3);
    for (size_t i = 0; i < once.size(); ++i) ASSERT_EQ(once[i], before[i] ^ 7) << i;
    m.bios_write_char(0xDB, 0x87, 1);
    EXPECT_EQ(cell(40, 3), before);

    m.bios_teletype('g', 0x8C);  // a partial glyph: only its pixels change
    std::vector<int> xored = cell(40, 3);
    std::vector<int> mask = glyph_cell('g', 1, 0);
    for (size_t i = 0; i < xored.size(); ++i) ASSERT_EQ(xored[i], mask[i] ? before[i] ^ 12 : before[i]) << i;
}

TEST_F(BiosVideoTest, TextIgnoresTheProgramsRegisterState)
{
    m.out16(0x3C4, 0x0102);  // map mask: plane 0 only
    m.out16(0x3CE, 0x0F08);  // bit mask: right half only
    m.bios_set_cursor(0, 0);
    m.bios_teletype('W', 15);
    EXPECT_EQ(cell(0, 0), glyph_cell('W', 15, 0));
    EXPECT_EQ(m.vga().map_mask(), 0x01);
    EXPECT_EQ(m.vga().graphics_register(8), 0x0F);
}

TEST_F(BiosVideoTest, TeletypeAdvancesAndWrapsAtColumn80)
{
    m.bios_set_cursor(4, 78);
    teletype("abc", 15);
    EXPECT_EQ(cell(78, 4), glyph_cell('a', 15, 0));
    EXPECT_EQ(cell(79, 4), glyph_cell('b', 15, 0));
    EXPECT_EQ(cell(0, 5), glyph_cell('c', 15, 0));
    EXPECT_EQ(m.vga().pixel(640 - 1, 5 * 16 + 8), 0) << "nothing drawn off the row's end";

    // Carriage return, line feed and backspace move the cursor only.
    m.bios_set_cursor(10, 5);
    teletype("xy\b", 15);
    teletype("z\r\nq", 15);
    EXPECT_EQ(cell(5, 10), glyph_cell('x', 15, 0));
    EXPECT_EQ(cell(6, 10), glyph_cell('z', 15, 0));
    EXPECT_EQ(cell(0, 11), glyph_cell('q', 15, 0));
}

TEST_F(BiosVideoTest, EmptyTextOnlyPositionsTheCursorForConsoleOutput)
{
    m.bios_set_cursor(7, 30);
    const char value[] = "12 \n";
    m.console_write(value, sizeof value - 1);
    EXPECT_EQ(cell(30, 7), glyph_cell('1', 15, 0));
    EXPECT_EQ(cell(31, 7), glyph_cell('2', 15, 0));
    EXPECT_EQ(cell(32, 7), glyph_cell(' ', 15, 0));
    m.console_write("3", 1);  // the newline went to column 0 of the next row
    EXPECT_EQ(cell(0, 8), glyph_cell('3', 15, 0));
}

TEST_F(BiosVideoTest, WritingPastTheLastRowScrollsTheScreenUpOneTextRow)
{
    m.bios_set_cursor(1, 0);
    m.bios_teletype('T', 15);
    m.bios_set_cursor(29, 79);
    m.bios_teletype('E', 12);  // wraps: the screen scrolls
    EXPECT_EQ(cell(0, 0), glyph_cell('T', 15, 0));
    EXPECT_EQ(cell(79, 28), glyph_cell('E', 12, 0));
    EXPECT_EQ(cell(79, 29), glyph_cell(' ', 0, 0));
    m.bios_teletype('N', 10);
    EXPECT_EQ(cell(0, 29), glyph_cell('N', 10, 0)) << "the cursor stays on the last row";
}

TEST_F(BiosVideoTest, WriteCharacterWritesCopiesWithoutMovingTheCursor)
{
    m.bios_set_cursor(2, 78);
    m.bios_write_char('#', 11, 3);
    EXPECT_EQ(cell(78, 2), glyph_cell('#', 11, 0));
    EXPECT_EQ(cell(79, 2), glyph_cell('#', 11, 0));
    EXPECT_EQ(cell(0, 3), glyph_cell('#', 11, 0));
    m.bios_teletype('o', 15);
    EXPECT_EQ(cell(78, 2), glyph_cell('o', 15, 0));

    m.bios_set_cursor(29, 79);
    m.bios_write_char('#', 11, 500);  // runs off the screen's end: stops there
    EXPECT_EQ(cell(79, 29), glyph_cell('#', 11, 0));
}

TEST_F(BiosVideoTest, CursorOutsideTheScreenDrawsNothing)
{
    const uint8_t* plane0 = m.vga().plane(0);
    m.bios_set_cursor(200, 200);
    m.bios_write_char(0xDB, 15, 1);
    for (uint32_t i = 0; i < Vga::PlaneBytes; ++i) ASSERT_EQ(plane0[i], 0) << i;
}

TEST(BiosTextMode, ConsoleOutputReachesTheHostAsUtf8)
{
    test::VirtualPc pc;
    const char text[] = "ordnungsgem\x84\xE1 \x10\n";
    pc->console_write(text, sizeof text - 1);
    EXPECT_EQ(pc.console, "ordnungsgemäß ►\n");
    pc->bios_teletype(0x94, 15);
    pc->bios_teletype('\a', 15);
    EXPECT_EQ(pc.console, "ordnungsgemäß ►\nö");

    // The mode set clears the screen: the open terminal line is ended first.
    pc->bios_set_mode(0x12);
    pc->console_write("x\n", 2);
    pc->bios_set_mode(0x02);
    pc->console_write("Tsch\x81ss\n", 8);
    EXPECT_EQ(pc.console, "ordnungsgemäß ►\nö\nTschüss\n");
}

TEST(BiosDisplayCombination, ReportsAVgaWithColourDisplay)
{
    test::VirtualPc pc;
    EXPECT_EQ(pc->bios_display_combination(), 8);
}

}  // namespace
}  // namespace machine
