// The drawing primitives on the emulated VGA: pixel-write rules, runs,
// lines, clears, boxes, horizontal runs, the palette and the register state.
#include <functional>
#include <utility>

#include "tests/ui/screen_fixture.h"
#include "ui/map_mask.h"
#include "ui/text.h"

namespace {

using VgaTest = ScreenTest;

TEST_F(VgaTest, EveryOperationLeavesTheRestState)
{
    // Every operation runs on the same screen one after another, so each check also follows the
    // earlier operations. The names label failures through SCOPED_TRACE.
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"draw", [] { draw(5, 5, 9); }},
        {"draw0 then draw",
         [] {
             // draw0 leaves the colour write set up, so the draw that follows must still restore
             // the rest state.
             draw0(5, 5, 9);
             draw(6, 5, 9);
         }},
        {"Vline", [] { Vline(7, 3, 40, 12); }},
        {"Vline1", [] { Vline1(8, 10); }},
        {"line", [] { line(0, 0, 100, 37, 14); }},
        {"GraphLoesch", [] { GraphLoesch(1); }},
        {"Box", [] { Box(0, 0, 100, 10, 0xFF); }},
        {"Hline", [] { Hline(10, 20, 300, 3); }},
        {"teletype then draw",
         [] {
             teletype("x", 1, 1, 15);
             draw(1, 1, 1);
         }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        operation();
        expect_rest_state();
    }
}

TEST_F(VgaTest, DrawChangesOnePixelAndDraw0KeepsTheColourWriteSetUp)
{
    paint(8, 7, 23, 7, 5);
    draw(13, 7, 10);
    EXPECT_EQ(pixel(13, 7), 10);
    // Only the target pixel of the 16-pixel run changes, so 15 pixels keep colour 5.
    EXPECT_EQ(count(8, 7, 23, 7, 5), 15);

    draw0(20, 7, 12);
    EXPECT_EQ(pixel(20, 7), 12);
    EXPECT_EQ(vga().graphics_register(0), 12);
    EXPECT_EQ(vga().graphics_register(1), 0x0F);
    // x = 20 is bit 20 % 8 = 4 of its byte, so the bit mask is 0x80 >> 4 = 0x08.
    EXPECT_EQ(vga().graphics_register(8), 0x80 >> 4);
}

TEST_F(VgaTest, DrawUnderTheMarkingMaskChangesPlaneTwoOnly)
{
    paint(0, 0, 1, 0, 10);
    SetMapMask(4);
    draw(0, 0, 4);   // 10 + plane 2 = 14
    // Under mask 4 the writes reach plane 2 only. Both pixels start as 10 (planes 1 and 3), so
    // each ends as 10 | 4 = 14.
    draw(1, 0, 15);  // only bit 2 of 15 reaches the pixel
    SetMapMask(0x0F);
    EXPECT_EQ(pixel(0, 0), 14);
    EXPECT_EQ(pixel(1, 0), 14);
}

TEST_F(VgaTest, VlineOfLengthZeroStillWritesItsFirstPixel)
{
    Vline(100, 50, 0, 12);
    EXPECT_EQ(count_screen(12), 1);
    EXPECT_EQ(pixel(100, 50), 12);

    // A length of 3 writes rows 10-12, so length counts pixels, yet length 0 still writes one
    // pixel.
    Vline(200, 10, 3, 9);
    EXPECT_EQ(count(200, 10, 200, 12, 9), 3);
    EXPECT_EQ(count_screen(9), 3);
}

TEST_F(VgaTest, Vline1MarksRowsZeroTo254AndNeverRow255)
{
    // Odd rows start as 10 and even rows as 0. Vline1 under mask 4 adds plane 2, which gives 14
    // and 4, for rows 0-254 only.
    for (int y = 0; y <= 255; ++y) set_pixel(33, y, y % 2 ? 10 : 0);
    SetMapMask(4);
    Vline1(33, 4);
    SetMapMask(0x0F);
    for (int y = 0; y <= 254; ++y) ASSERT_EQ(pixel(33, y), y % 2 ? 14 : 4) << "row " << y;
    EXPECT_EQ(pixel(33, 255), 10);
    // The neighbouring columns 32 and 34 stay 0, so only column 33's bit is touched.
    EXPECT_EQ(count(32, 0, 32, 479, 0) + count(34, 0, 34, 479, 0), 2 * 480);

    SetMapMask(4);
    // Writing 0 under the same mask clears plane 2 again, which restores every row to its starting
    // colour.
    Vline1(33, 0);
    SetMapMask(0x0F);
    for (int y = 0; y <= 255; ++y) ASSERT_EQ(pixel(33, y), y % 2 ? 10 : 0) << "row " << y;
}

TEST_F(VgaTest, SignOfNegativeZeroAndPositive)
{
    // Values beyond the 16-bit range, such as -70000 and the int maximum, still give -1 and 1.
    EXPECT_EQ(sign(-70000), -1);
    EXPECT_EQ(sign(-1), -1);
    EXPECT_EQ(sign(0), 0);
    EXPECT_EQ(sign(1), 1);
    EXPECT_EQ(sign(2147483647), 1);
}

struct LineCase {
    int x1, y1, x2, y2;
};

// A line writes major + 1 pixels, both ends included, one per step of the
// major axis, each within one pixel of the ideal line.
TEST_F(VgaTest, LinesWriteMajorPlusOnePixelsBetweenTheirEnds)
{
    const LineCase cases[] = {
        {50, 50, 50, 50},      // a single point
        {10, 10, 20, 20},      // exact diagonal, down and right
        {120, 10, 110, 20},    // exact diagonal, down and left
        {30, 40, 90, 40},      // horizontal
        {300, 200, 300, 100},  // vertical upwards
        {400, 10, 403, 60},    // steep
        {600, 300, 500, 280},  // shallow, leftwards and up
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        // Clears rows 0-549 before each case so that count_screen sees only this line.
        GraphLoesch(1);
        line(c.x1, c.y1, c.x2, c.y2, 11);
        const int dx = std::abs(c.x2 - c.x1), dy = std::abs(c.y2 - c.y1);
        const int major = std::max(dx, dy);
        // For example, 400,10 to 403,60 has dx 3 and dy 50, so it writes 51 pixels.
        EXPECT_EQ(count_screen(11), major + 1);
        EXPECT_EQ(pixel(c.x1, c.y1), 11);
        EXPECT_EQ(pixel(c.x2, c.y2), 11);
        // major > 0 skips the single-point case, which would otherwise divide by zero.
        for (int i = 0; i <= major && major > 0; ++i) {
            const double t = static_cast<double>(i) / major;
            // On the major axis, (x2 - x1) * i / major is exactly plus or minus i, so that
            // coordinate is exact. Only the minor coordinate is compared against the rounded ideal
            // with one pixel of slack.
            const int x = c.x1 + (c.x2 - c.x1) * i / major;  // along the major axis exactly
            const int y = c.y1 + (c.y2 - c.y1) * i / major;
            const int ideal_x = static_cast<int>(c.x1 + (c.x2 - c.x1) * t + 0.5);
            const int ideal_y = static_cast<int>(c.y1 + (c.y2 - c.y1) * t + 0.5);
            if (dx >= dy) {
                EXPECT_TRUE(pixel(x, ideal_y) == 11 || pixel(x, ideal_y - 1) == 11 || pixel(x, ideal_y + 1) == 11)
                    << "column " << x;
            } else {
                EXPECT_TRUE(pixel(ideal_x, y) == 11 || pixel(ideal_x - 1, y) == 11 || pixel(ideal_x + 1, y) == 11)
                    << "row " << y;
            }
        }
    }
}

TEST_F(VgaTest, ExactDiagonalLiesOnTheDiagonal)
{
    line(10, 10, 20, 20, 11);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(pixel(10 + i, 10 + i), 11);
    EXPECT_EQ(count_screen(11), 11);
}

TEST_F(VgaTest, GraphLoeschZeroUnderMarkingMaskClearsOnlyPlaneTwo)
{
    // Sixteen bands, each 40 columns wide, hold colours 0-15 in rows 0-255. Rows 256-300 hold
    // colour 14, outside the band that GraphLoesch(0) clears.
    for (int c = 0; c < 16; ++c) paint(c * 40, 0, c * 40 + 39, 255, static_cast<uint8_t>(c));
    paint(0, 256, 639, 300, 14);
    SetMapMask(4);
    GraphLoesch(0);
    SetMapMask(0x0F);
    for (int c = 0; c < 16; ++c) {
        // Clearing only plane 2 removes bit 2, so colour 7 becomes 3 and colour 14 becomes 10.
        const int expected = c & ~4;
        EXPECT_EQ(count(c * 40, 0, c * 40 + 39, 255, static_cast<uint8_t>(expected)), 40 * 256) << "colour " << c;
    }
    EXPECT_EQ(count(0, 256, 639, 300, 14), 640 * 45);
}

TEST_F(VgaTest, GraphLoeschBandsReachRow549)
{
    constexpr int HiddenRow = 549, BelowRow = 550;
    auto fill_all = [&] {
        // Fills every byte of all four 64 KiB planes, including the rows below the 480 shown ones.
        for (int k = 0; k < 4; ++k) std::fill(vga().plane(k), vga().plane(k) + 0x10000, 0xFF);
    };
    auto row_is = [&](int row, uint8_t value) {
        for (int k = 0; k < 4; ++k)
            for (int b = 0; b < 80; ++b)
                if (vga().plane(k)[row * 80 + b] != value) return false;
        return true;
    };
    fill_all();
    // Band 0 is rows 0-255, band 1 is rows 0-549 and band 2 is rows 256-549. Row 550 is never
    // cleared.
    GraphLoesch(0);
    EXPECT_TRUE(row_is(0, 0) && row_is(255, 0));
    EXPECT_TRUE(row_is(256, 0xFF));

    fill_all();
    GraphLoesch(1);
    EXPECT_TRUE(row_is(0, 0) && row_is(HiddenRow, 0));
    EXPECT_TRUE(row_is(BelowRow, 0xFF));

    fill_all();
    GraphLoesch(2);
    EXPECT_TRUE(row_is(255, 0xFF));
    EXPECT_TRUE(row_is(256, 0) && row_is(HiddenRow, 0));
    EXPECT_TRUE(row_is(BelowRow, 0xFF));
}

TEST_F(VgaTest, BoxClearsTheInnerByteColumnsOnly)
{
    // The painted area is 161 by 61 pixels of colour 9.
    paint(440, 150, 600, 210, 9);
    Box(460, 164, 576, 200, 0x0F);
    // x = 460 lies in byte column 57 and x = 576 in byte column 72. Only the byte columns between
    // them, 58-71, are cleared: pixels 464-575, which is 112 pixels, over the 37 rows from 164 to
    // 200.
    EXPECT_EQ(count(464, 164, 575, 200, 0), 112 * 37);
    EXPECT_EQ(count_screen(0), 640 * 480 - 161 * 61 + 112 * 37);
    EXPECT_EQ(pixel(463, 180), 9);
    EXPECT_EQ(pixel(576, 180), 9);
    EXPECT_EQ(pixel(500, 163), 9);
    EXPECT_EQ(pixel(500, 201), 9);
}

TEST_F(VgaTest, BoxWithinOneOrTwoByteColumnsChangesNothing)
{
    paint(0, 0, 639, 20, 6);
    // The columns between the end byte columns are what get cleared, and here there are none.
    Box(8, 0, 15, 20, 0x0F);   // same byte column
    Box(16, 0, 31, 20, 0xFF);  // adjacent byte columns
    EXPECT_EQ(count(0, 0, 639, 20, 6), 640 * 21);
    // The mask argument 0xFF must still leave the map mask at 0x0F.
    EXPECT_EQ(vga().map_mask(), 0x0F);
}

TEST_F(VgaTest, HlineKeepsWhiteTextInItsMiddleAndPaintsTheCellBackground)
{
    teletype("AB", 20, 10, 15);  // pixels 160-175, rows 160-175
    const int text_pixels = count(160, 165, 175, 165, 15);
    ASSERT_GT(text_pixels, 0);
    // Row 165 runs through both text cells. The white text pixels must survive and the other cell
    // pixels take colour 3.
    Hline(100, 165, 300, 3);
    EXPECT_EQ(count(160, 165, 175, 165, 15), text_pixels);
    // The end x = 300 is not painted, so the run covers pixels 100-299, which is 200 pixels.
    EXPECT_EQ(count(100, 165, 299, 165, 3), 200 - text_pixels);
    EXPECT_EQ(pixel(99, 165), 0);
    EXPECT_EQ(pixel(300, 165), 0);
    // Row 164 of the same cells keeps no colour 3, because only the line's own row is painted.
    EXPECT_EQ(count(160, 164, 175, 164, 3), 0);
}

TEST_F(VgaTest, ShortHlinePaintsBothNinePixelEnds)
{
    Hline(200, 50, 205, 12);  // ends 200-208 and 196-204
    // The two end pieces together cover pixels 196-208, which is 13 pixels, and nothing else is
    // written.
    EXPECT_EQ(count(196, 50, 208, 50, 12), 13);
    EXPECT_EQ(count_screen(12), 13);
}

// Models the red value: it starts at 35 and moves down (flag 2), turns down at 62 or more and up
// at 20 or less, then moves one step. With step 2 the value falls from 21 to 19, then rises. At
// the top, 61 becomes 63, which gives the max of 63 and min of 19.
std::vector<int> expected_pulse(int step, int count)
{
    std::vector<int> values;
    int counter = 35, flag = 2;
    while (static_cast<int>(values.size()) < count) {
        if (counter >= 62) flag = 2;
        else if (counter <= 20) flag = 1;
        counter += flag == 1 ? step : -step;
        values.push_back(counter);
    }
    return values;
}

TEST_F(VgaTest, ColorCycleSwingsTheRedOfItsEntry)
{
    struct Case {
        uint8_t step;
        std::vector<int> starts;  // the first values, as the pulse is specified
    };
    const Case cases[] = {
        {2, {33, 31, 29, 27, 25, 23, 21, 19, 21, 23}},
        {1, {34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 21, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << int(c.step));
        ResetEditState();
        // Entry 2 is the one read back. ColorDif sets the step size.
        ES.ColorCycleVal = 2;
        ES.ColorDif = c.step;
        std::vector<int> seen;
        for (int i = 0; i < 80; ++i) {
            ColorCycle();
            const auto rgb = vga().dac(2);
            // Only red changes; green and blue stay 0.
            ASSERT_EQ(rgb[1], 0);
            ASSERT_EQ(rgb[2], 0);
            seen.push_back(rgb[0]);
        }
        EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + c.starts.size()), c.starts);
        EXPECT_EQ(seen, expected_pulse(c.step, 80));
        EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), c.step == 2 ? 63 : 62);
        EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), c.step == 2 ? 19 : 20);
    }
}

TEST_F(VgaTest, PaletteThroughPortsAndThroughTheBios)
{
    setPal(57, 7, 25, 58);
    // setPal stores 6-bit values directly, while SetColor with 255 on every channel reads back as
    // 63.
    SetColor(20, 255, 255, 255);
    EXPECT_EQ(vga().dac(57), (std::array<uint8_t, 3>{7, 25, 58}));
    EXPECT_EQ(vga().dac(20), (std::array<uint8_t, 3>{63, 63, 63}));
}

TEST_F(VgaTest, RefreshAndDisplayCheck)
{
    // Monitor_ switches display refresh off with 0 and on with 1.
    Monitor_(0);
    EXPECT_FALSE(vga().refresh_on());
    Monitor_(1);
    EXPECT_TRUE(vga().refresh_on());
    EXPECT_EQ(VGA(), 1);

    machine::Options options = options_for(folder);
    options.vga = false;
    // A machine built without VGA makes VGA() report 0.
    machine::Machine without_vga(options, nullptr, nullptr);
    platform::install(&without_vga);
    EXPECT_EQ(VGA(), 0);
    // Reinstalls the fixture machine before without_vga is destroyed at the end of the scope, so
    // later calls never reach a destroyed machine.
    platform::install(&machine);
}

}  // namespace
