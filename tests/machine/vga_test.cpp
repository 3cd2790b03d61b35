// The VGA as the drawing layer uses it: ports through the machine, the two
// pixel-write rules, latches, the attribute mapping and the DAC.
#include <gtest/gtest.h>

#include <vector>

#include "machine/frame.h"
#include "machine/vga.h"
#include "tests/machine/virtual_pc.h"

namespace machine {
namespace {

// The index ports take the index in their low byte. out16 sends the index to the index port and
// the value to the data port that follows in one access.
constexpr uint16_t GraphicsIndex = 0x3CE, SequencerIndex = 0x3C4;
constexpr uint16_t DacReadIndex = 0x3C7, DacWriteIndex = 0x3C8, DacData = 0x3C9;

// SetUp puts every test in mode 0x12: 640x480, four planes, 80 bytes a row.
class VgaTest : public ::testing::Test {
protected:
    test::VirtualPc pc;
    Machine& m = *pc;

    void SetUp() override { m.bios_set_mode(0x12); }

    // value << 8 puts the value in the high byte, so it reaches 0x3CF, and likewise 0x3C5 for the
    // map mask.
    void graphics(uint8_t index, uint8_t value) { m.out16(GraphicsIndex, index | value << 8); }
    void map_mask(uint8_t planes) { m.out16(SequencerIndex, 2 | planes << 8); }

    // The pixel write of the drawing layer: set/reset supplies the colour,
    // the bit mask selects the pixel, a read loads the latches first.
    void draw(int x, int y, uint8_t c)
    {
        // Each byte holds eight pixels, with bit 7 the leftmost. For example, x = 101 and y = 7
        // give offset 12 + 560 = 572 and bit mask 0x80 >> 5 = 0x04.
        uint16_t offset = static_cast<uint16_t>(x / 8 + y * 80);
        graphics(5, 0);
        // Set/reset is enabled on all four planes, so the colour comes from register 0 and the CPU
        // byte is ignored.
        graphics(0, c);
        graphics(1, 0x0F);
        graphics(8, static_cast<uint8_t>(0x80 >> (x % 8)));
        // The read fills the latches, so the seven pixels outside the bit mask are written back
        // unchanged.
        m.vram_read8(offset);
        m.vram_write8(offset, 0x55);  // the data does not matter
        // Registers 0, 1 and 8 are restored so that later plain byte writes reach the planes
        // directly. DrawLeavesTheRegisterState checks this.
        graphics(0, 0);
        graphics(1, 0);
        graphics(8, 0xFF);
    }

    // Colours of the eight pixels of one byte, leftmost first.
    std::vector<int> byte_pixels(int byte_x, int y)
    {
        std::vector<int> colours;
        for (int i = 0; i < 8; ++i) colours.push_back(m.vga().pixel(byte_x * 8 + i, y));
        return colours;
    }

    // rgb_at converts a full captured frame and picks one pixel, with rows stored one after
    // another.
    uint32_t rgb_at(int x, int y)
    {
        Frame frame;
        m.capture_frame(frame);
        std::vector<uint32_t> pixels(ScreenWidth * ScreenHeight);
        frame_to_rgb(frame, pixels.data());
        return pixels[y * ScreenWidth + x];
    }
};

TEST_F(VgaTest, ColourWriteKeepsPlanesOutsideTheMapMask)
{
    struct Case {
        uint8_t old_colour, colour, mask;
    };
    // The expected pixel keeps the old colour's planes outside the mask and takes the new colour's
    // planes inside it. For {10, 4, 0x04}: (10 & ~4) | (4 & 4) = 14. For {7, 15, 0x00}: no plane
    // is written, so it stays 7.
    const Case cases[] = {{0, 12, 0x0F}, {15, 0, 0x0F}, {10, 4, 0x04}, {14, 0, 0x04},
                          {5, 10, 0x03}, {9, 6, 0x0C},  {7, 15, 0x00}, {3, 8, 0x09}};
    for (const Case& c : cases) {
        draw(101, 7, c.old_colour);
        // The neighbours share the byte of x = 101, so they show whether the latches protected
        // them.
        draw(100, 7, 1);
        draw(102, 7, 2);
        // The map mask is a sequencer register, so draw's graphics writes do not undo it until it
        // is set back to 0x0F.
        map_mask(c.mask);
        draw(101, 7, c.colour);
        map_mask(0x0F);
        EXPECT_EQ(m.vga().pixel(101, 7), (c.old_colour & ~c.mask) | (c.colour & c.mask))
            << int(c.old_colour) << " <- " << int(c.colour) << " mask " << int(c.mask);
        EXPECT_EQ(m.vga().pixel(100, 7), 1) << "the latches keep the neighbours";
        EXPECT_EQ(m.vga().pixel(102, 7), 2);
    }
}

TEST_F(VgaTest, DrawLeavesTheRegisterState)
{
    draw(5, 5, 9);
    EXPECT_EQ(m.vga().graphics_register(0), 0);
    EXPECT_EQ(m.vga().graphics_register(1), 0);
    EXPECT_EQ(m.vga().graphics_register(5), 0);
    EXPECT_EQ(m.vga().graphics_register(8), 0xFF);
    EXPECT_EQ(m.vga().map_mask(), 0x0F);
    EXPECT_EQ(m.vga().sequencer_index(), 2);
}

TEST_F(VgaTest, ByteWriteSetsTheBitsOfTheMaskedPlanesOnly)
{
    const int colours[8] = {14, 4, 10, 15, 0, 3, 7, 12};
    // Pixels 80 to 87 form byte 10 of row 300.
    for (int i = 0; i < 8; ++i) draw(80 + i, 300, static_cast<uint8_t>(colours[i]));
    const uint16_t offset = 300 * 80 + 10;

    map_mask(0x04);  // clearing the marking plane alone
    // With set/reset off and bit mask 0xFF, the byte goes straight to plane 2 only, clearing bit 2
    // of each colour. For example, 14 becomes 10, 7 becomes 3 and 12 becomes 8.
    m.vram_write8(offset, 0x00);
    EXPECT_EQ(byte_pixels(10, 300), (std::vector<int>{10, 0, 10, 11, 0, 3, 3, 8}));

    // 0xA5 = 10100101 sets plane 2 in pixels 0, 2, 5 and 7. So 10 becomes 14, 3 becomes 7 and 8
    // becomes 12, and the other pixels keep the previous result.
    m.vram_write8(offset, 0xA5);  // bit 7 is the leftmost pixel
    EXPECT_EQ(byte_pixels(10, 300), (std::vector<int>{14, 0, 14, 11, 0, 7, 3, 12}));

    map_mask(0x0F);
    m.vram_write8(offset, 0xFF);
    EXPECT_EQ(byte_pixels(10, 300), std::vector<int>(8, 15));
}

TEST_F(VgaTest, ThirtyTwoBitWriteStoresLowByteFirst)
{
    // The low byte 0xFF lands at offset 0, making eight white pixels, and the high byte 0 lands at
    // offset 3.
    m.vram_write32(0, 0x000000FF);
    EXPECT_EQ(byte_pixels(0, 0), std::vector<int>(8, 15));
    EXPECT_EQ(byte_pixels(3, 0), std::vector<int>(8, 0));
}

TEST_F(VgaTest, ReadReturnsTheSelectedPlane)
{
    // Pixel 16 is bit 7 of byte 2, so a plane that holds it reads 0x80.
    draw(16, 0, 0b0110);  // planes 1 and 2
    const uint8_t expected[4] = {0x00, 0x80, 0x80, 0x00};
    for (uint8_t k = 0; k < 4; ++k) {
        // Graphics register 4 selects which plane a CPU read returns.
        graphics(4, k);
        EXPECT_EQ(m.vram_read8(2), expected[k]) << "plane " << int(k);
    }
}

TEST_F(VgaTest, AttributeMappingAndDacDecideTheColourShown)
{
    for (int c = 0; c < 16; ++c) draw(c, 0, static_cast<uint8_t>(c));
    // The default look: colour 6 is brown from entry 20, 7 light grey,
    // 9 light blue from entry 57, 15 white from entry 63.
    EXPECT_EQ(rgb_at(0, 0), 0x000000u);
    // Each 6-bit DAC component is shown scaled to 8 bits: 42 shows as 0xAA, 21 as 0x55 and 63 as
    // 0xFF.
    EXPECT_EQ(rgb_at(1, 0), 0x0000AAu);
    EXPECT_EQ(rgb_at(6, 0), 0xAA5500u);
    EXPECT_EQ(rgb_at(7, 0), 0xAAAAAAu);
    EXPECT_EQ(rgb_at(8, 0), 0x555555u);
    EXPECT_EQ(rgb_at(9, 0), 0x5555FFu);
    EXPECT_EQ(rgb_at(14, 0), 0xFFFF55u);
    EXPECT_EQ(rgb_at(15, 0), 0xFFFFFFu);

    // Entry 20 pulsing in red changes colour 6 and nothing else; entry 6
    // is not on screen at all.
    m.out8(DacWriteIndex, 20);
    // Entry 20 becomes (40, 0, 0), which shows as 40 × 255 / 63 ≈ 161.9, rounded to 0xA2.
    for (uint8_t v : {40, 0, 0}) m.out8(DacData, v);
    m.out8(DacWriteIndex, 6);
    for (uint8_t v : {63, 63, 63}) m.out8(DacData, v);
    EXPECT_EQ(rgb_at(6, 0), 0xA20000u);
    // Entry 6 was set to white, yet no colour index shows the red, and colour 6 followed entry 20
    // instead.
    for (int c : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15}) EXPECT_NE(rgb_at(c, 0), 0xA20000u) << c;
    // The low six bits give 255 → 63, 0 → 0 and 128 → 0.
    m.bios_set_dac(57, 255, 0, 128);  // the DAC keeps the low 6 bits of each component
    EXPECT_EQ(m.vga().dac(57), (std::array<uint8_t, 3>{63, 0, 0}));
    EXPECT_EQ(rgb_at(9, 0), 0xFF0000u);
}

TEST_F(VgaTest, DacPortsAutoIncrementAndReadBack)
{
    m.out8(DacWriteIndex, 2);
    // The index advances through red, green and blue and then to the next entry. Six bytes fill
    // entries 2 and 3, with 0xFF → 63, 0x40 → 0 and 0x3F → 63.
    for (uint8_t v : {1, 2, 3, 0xFF, 0x40, 0x3F}) m.out8(DacData, v);
    EXPECT_EQ(m.vga().dac(2), (std::array<uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(m.vga().dac(3), (std::array<uint8_t, 3>{63, 0, 63}));
    // Reading also auto-increments, starting from the read index.
    m.out8(DacReadIndex, 2);
    std::vector<int> read;
    for (int i = 0; i < 6; ++i) read.push_back(m.in8(DacData));
    EXPECT_EQ(read, (std::vector<int>{1, 2, 3, 63, 0, 63}));
    EXPECT_EQ(m.in8(DacData), 42) << "entry 4 comes next: red at two thirds";
}

TEST_F(VgaTest, ModeSetClearsThePlanesAndResetsRegistersAndPalette)
{
    // A pixel, the map mask, set/reset, the bit mask, a palette entry and the refresh flag are all
    // changed before the mode set. That lets the checks below show each one restored.
    draw(300, 200, 13);
    map_mask(0x03);
    graphics(0, 5);
    graphics(8, 0x0F);
    m.bios_set_dac(2, 63, 63, 63);
    m.bios_refresh(false);
    m.bios_set_mode(0x12);
    EXPECT_EQ(m.vga().pixel(300, 200), 0);
    EXPECT_EQ(m.vga().map_mask(), 0x0F);
    EXPECT_EQ(m.vga().graphics_register(0), 0);
    EXPECT_EQ(m.vga().graphics_register(8), 0xFF);
    // Default entry 2 is green at two thirds.
    EXPECT_EQ(m.vga().dac(2), (std::array<uint8_t, 3>{0, 42, 0}));
    EXPECT_TRUE(m.vga().refresh_on());
    EXPECT_TRUE(m.vga().graphics());
    m.bios_set_mode(0x02);
    EXPECT_FALSE(m.vga().graphics());
}

TEST_F(VgaTest, WriteModeZeroAluFunctionsCombineWithTheLatches)
{
    // The data rotate register selects how the set/reset colour combines with the latches: 0x00
    // replaces, 0x08 is AND, 0x10 is OR and 0x18 is XOR. Against 1010: 0110, 0010, 1110 and 1100.
    draw(0, 1, 0b1010);
    struct Case {
        uint8_t function;  // data rotate register bits 3-4
        int expected;
    };
    // set/reset colour 0b0110 against the latched 0b1010
    for (Case c : {Case{0x00, 0b0110}, Case{0x08, 0b0010}, Case{0x10, 0b1110}, Case{0x18, 0b1100}}) {
        // Redrawing each time restores 1010, so every function combines with the same latched
        // value.
        draw(0, 1, 0b1010);
        graphics(3, c.function);
        graphics(0, 0b0110);
        graphics(1, 0x0F);
        graphics(8, 0x80);
        // Offset 80 is row 1, byte 0. Reading it loads the latches the ALU combines with.
        m.vram_read8(80);
        m.vram_write8(80, 0);
        graphics(3, 0);
        graphics(1, 0);
        graphics(8, 0xFF);
        EXPECT_EQ(m.vga().pixel(0, 1), c.expected) << int(c.function);
    }
}

TEST(VgaPorts, UnmappedWithoutAVgaCard)
{
    Options options;
    options.vga = false;
    test::VirtualPc pc(options);
    // Without a VGA card, the DAC port is not decoded and reads 0xFF, the display combination
    // reports 0, and the mode set leaves graphics off.
    EXPECT_EQ(pc->in8(DacData), 0xFF);
    EXPECT_EQ(pc->bios_display_combination(), 0);
    pc->bios_set_mode(0x12);
    EXPECT_FALSE(pc->vga().graphics());
}

}  // namespace
}  // namespace machine
