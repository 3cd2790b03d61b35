// The bevelled box, the sliders and knobs, the parameter box, the status
// boxes and the display toggles.
#include <cstring>

#include "machine/mouse_driver.h"
#include "tests/ui/screen_fixture.h"
#include "ui/mouse.h"
#include "ui/panel.h"
#include "ui/widgets.h"

namespace {

// Each test starts with the pointer shown, so the mouse counter shows whether a drawing call hid
// the pointer and showed it again or left it hidden.
class WidgetsTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        mouse_init();  // pointer shown: drawing must hide it and show it again
    }
    // A value of 0 after a drawing call means the pointer is back to the state it had; the status
    // boxes below leave it one lower.
    int pointer_counter() { return machine.mouse().counter(); }

    // The colours of one knob, top to bottom, read in its middle column.
    std::vector<int> knob_column(int x, int top)
    {
        std::vector<int> colours;
        // The knob spans the 14 columns x to x+13, so x+7 reads its middle column, one colour per
        // row over its seven rows.
        for (int row = 0; row < 7; ++row) colours.push_back(pixel(x + 7, top + row));
        return colours;
    }
    // count takes both corners inclusive, so x to x+13 is the 14 pixels of one knob row.
    bool knob_row_is(int x, int y, uint8_t c) { return count(x, y, x + 13, y, c) == 14; }
};

// Knob rows from the top: two grey (7), three white (15), two grey.
const std::vector<int> KnobColours = {7, 7, 15, 15, 15, 7, 7};

TEST_F(WidgetsTest, LargestDialogBoxPaintsRowsZeroTo245WithASevenRowBottomBevel)
{
    // Outside the box everything stays black: the 234 rows 246-479 across the full width, plus
    // columns 0-154 and 601-639 (155 + 39 columns) over all 480 rows. Inside, the top bevel is 6
    // rows and the bottom bevel is 7 rows; the left bevel is 6 columns in colour 11 and the right
    // bevel is 7 columns in colour 1.
    MBOX(155, 0, 600, 245, 3, 6);
    for (int y = 0; y <= 245; ++y) ASSERT_EQ(count(155, y, 600, y, 0), 0) << "row " << y;
    EXPECT_EQ(count(0, 246, 639, 479, 0), 640 * 234);
    EXPECT_EQ(count(0, 0, 154, 479, 0) + count(601, 0, 639, 479, 0), 480 * (155 + 39));

    for (int y = 0; y <= 5; ++y) EXPECT_EQ(pixel(378, y), 9) << "top bevel row " << y;
    for (int y = 6; y <= 238; ++y) ASSERT_EQ(pixel(378, y), 3) << "interior row " << y;
    for (int y = 239; y <= 245; ++y) EXPECT_EQ(pixel(378, y), 9) << "bottom bevel row " << y;
    for (int x = 155; x <= 160; ++x) EXPECT_EQ(pixel(x, 120), 11) << "left bevel column " << x;
    for (int x = 594; x <= 600; ++x) EXPECT_EQ(pixel(x, 120), 1) << "right bevel column " << x;
    EXPECT_EQ(pointer_counter(), 0);
}

TEST_F(WidgetsTest, KnobPositionsAndColours)
{
    struct Case {
        uint16_t value;
        int top;
    };
    // Each step of the value raises the knob 7 rows from 471, giving a top of 471 - 7 * (value -
    // 1): 8 gives 422 and 15 gives 373. Value 0 sits where 1 does, and 40 is held at 15's place.
    const Case cases[] = {{0, 471}, {1, 471}, {8, 422}, {15, 373}, {40, 373}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << c.value);
        GraphLoesch(1);
        // A fourth argument of 0 draws the knob and 1 erases it. After the clear, the knob's 7 by
        // 14 pixels are the only ones that are not black.
        DispRegler(481, 373, c.value, 0, 7);
        EXPECT_EQ(knob_column(481, c.top), KnobColours);
        for (int row = 0; row < 7; ++row) EXPECT_EQ(count(481, c.top + row, 494, c.top + row, KnobColours[row]), 14);
        EXPECT_EQ(count_screen(0), 640 * 480 - 7 * 14);

        DispRegler(481, 373, c.value, 1, 7);
        EXPECT_EQ(count_screen(0), 640 * 480) << "erasing restores the background";
    }
}

TEST_F(WidgetsTest, StereoSliderFrameDividerAndKnobs)
{
    // The frame is drawn in colour 12 around columns 480-510 and rows 373-477. A divider in colour
    // 11 runs down column 495 from row 374, leaving its top pixel black. The left knob is at 15
    // and the right knob at 0.
    SReglerDisp(480, 373, 15, 0);
    EXPECT_EQ(count(480, 372, 510, 372, 12), 31);
    EXPECT_EQ(count(480, 478, 510, 478, 12), 31);
    EXPECT_EQ(count(480, 373, 480, 477, 12), 105);
    EXPECT_EQ(count(510, 373, 510, 477, 12), 105);
    EXPECT_EQ(count(495, 374, 495, 477, 11), 104);
    EXPECT_EQ(pixel(495, 373), 0);
    EXPECT_EQ(knob_column(481, 373), KnobColours);
    EXPECT_EQ(knob_column(496, 471), KnobColours) << "a value of 0 sits at the place of 1";
    // Below the left knob at 373, rows 380-477 (98 rows) of the left channel stay black.
    EXPECT_EQ(count(481, 380, 494, 477, 0), 14 * 98);
}

TEST_F(WidgetsTest, MonoSliderFrameAndKnob)
{
    // The mono frame is 16 columns wide. The value 8 places the knob at 422, the same
    // 7-rows-a-step rule as the stereo slider.
    MReglerDisp(588, 373, 8);
    EXPECT_EQ(count(588, 372, 603, 372, 12), 16);
    EXPECT_EQ(count(588, 478, 603, 478, 12), 16);
    EXPECT_EQ(count(588, 373, 588, 477, 12), 105);
    EXPECT_EQ(count(603, 373, 603, 477, 12), 105);
    EXPECT_EQ(knob_column(589, 422), KnobColours);
    EXPECT_EQ(count(589, 373, 602, 477, 0), 14 * 98);
}

TEST_F(WidgetsTest, ParameterBoxShowsBytesOrTime)
{
    std::strcpy(ES.FileName, "SOUND1.VOC");
    ES.PlaySpeed = 12000;
    // At 12000 bytes a second, 1500000 bytes is 125 s (02:05) and 1620000 bytes is 135 s (02:15).
    // The difference of 120000 bytes is 10 s.
    ES.Auss0 = 1'500'000;
    ES.Auss1 = 1'620'000;
    ES.Sek = 1;
    PARAdisp();
    EXPECT_EQ(text_at(39, 23, 17), "File : SOUND1.VOC");
    EXPECT_EQ(text_at(39, 24, 13), "Speed: 12000 ");
    EXPECT_EQ(text_at(39, 25, 18), "MAnf.: 02:05      ");
    EXPECT_EQ(text_at(39, 26, 18), "MEnde: 02:15      ");
    EXPECT_EQ(text_at(39, 27, 18), "delta: 00:10      ");
    EXPECT_EQ(pointer_counter(), 0);

    // Stereo: two bytes a sample, so the same offsets are half the time.
    ES.Stereo = 1;
    // The halved times are truncated: 62.5 s shows as 01:02 and 67.5 s as 01:07.
    PARAdisp();
    EXPECT_EQ(text_at(39, 25, 18), "MAnf.: 01:02      ");
    EXPECT_EQ(text_at(39, 26, 18), "MEnde: 01:07      ");
    EXPECT_EQ(text_at(39, 27, 18), "delta: 00:05      ");
    ES.Stereo = 0;

    ES.Sek = 0;
    ES.Auss0 = 5;
    PARAdisp();
    EXPECT_EQ(text_at(46, 25, 8), "5       ") << "trailing blanks cover the longer value";
    EXPECT_EQ(text_at(46, 26, 8), "1620000 ");
    // In bytes, delta is MEnde minus MAnf: 1620000 - 5 = 1619995.
    EXPECT_EQ(text_at(46, 27, 14), "1619995       ");
}

TEST_F(WidgetsTest, ParameterBoxTextIsWhiteOnTheBoxColour)
{
    PARAdisp();
    // The cells of the label and value columns inside the bevels (the last
    // pixel row of row 27 lies on the bottom bevel) hold only text and box colour.
    const int x1 = 39 * 8, x2 = 57 * 8 - 1, y1 = 23 * 16, y2 = 28 * 16 - 2;
    // This covers text columns 39-56 and text rows 23-27. The last pixel row is left out because
    // it lies on the bevel.
    const int box = count(x1, y1, x2, y2, 3), text = count(x1, y1, x2, y2, 15);
    EXPECT_GT(text, 0);
    EXPECT_EQ(box + text, (x2 - x1 + 1) * (y2 - y1 + 1));
    EXPECT_EQ(knob_column(481, 373), KnobColours) << "master slider at 15";
    EXPECT_EQ(knob_column(612, 422), KnobColours) << "microphone slider at 8";
}

TEST_F(WidgetsTest, TimeDisplayAtRateZeroShowsZero)
{
    ES.PlaySpeed = 0;
    ES.Sek = 1;
    ES.Auss0 = 99999;
    PARAdisp();
    EXPECT_EQ(text_at(46, 25, 5), "00:00");
    // Both outputs start at 1, so the checks prove that TimeOfBytes writes 0 to them at rate zero.
    uint32_t minutes = 1, seconds = 1;
    TimeOfBytes(12345, minutes, seconds);
    EXPECT_EQ(minutes, 0u);
    EXPECT_EQ(seconds, 0u);
}

TEST_F(WidgetsTest, StatusBoxesShowWhiteTextOnTheBoxColourAndKeepThePointerHidden)
{
    struct Case {
        void (*show)();
        int x1, y1, x2, y2, col, row;
        const char* text;
    };
    const Case cases[] = {
        {printwork, 460, 164, 576, 200, 60, 11, "Working..."},
        {printload, 460, 164, 576, 200, 60, 11, "Loading..."},
        {printsave, 460, 164, 576, 200, 60, 11, "Saving..."},
        {printselect, 400, 213, 580, 250, 52, 14, "select destination"},
        {printundolost, 376, 213, 620, 250, 49, 14, "Schritt zu gro\xE1 f\x81r Undo !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GraphLoesch(1);
        const int before = pointer_counter();
        c.show();
        // Each status box leaves the pointer hidden one level deeper than before it was drawn.
        EXPECT_EQ(pointer_counter(), before - 1);
        EXPECT_EQ(text_at(c.col, c.row, static_cast<int>(std::strlen(c.text))), c.text);
        EXPECT_EQ(count(c.x1, c.y1, c.x2, c.y2, 0), 0) << "no black cell backgrounds";
        // Insetting 5 pixels on every side leaves (x2-6) - (x1+5) + 1 = x2 - x1 - 10 columns, and
        // the same for rows. That inner area holds only box colour 3 and white text.
        EXPECT_EQ(count(c.x1 + 5, c.y1 + 5, c.x2 - 6, c.y2 - 6, 3) + count(c.x1 + 5, c.y1 + 5, c.x2 - 6, c.y2 - 6, 15),
                  (c.x2 - c.x1 - 10) * (c.y2 - c.y1 - 10));
        // This undoes the extra hide the box left, before the next case reads its own starting
        // counter.
        mouse_(1);
    }
}

TEST_F(WidgetsTest, DisplayToggles)
{
    // SetEinheit(1) switches to time and 2 to bytes. Any other value keeps Sek but still redraws
    // the parameter box.
    SetEinheit(1);
    EXPECT_EQ(ES.Sek, 1);
    GraphLoesch(1);
    SetEinheit(0);
    EXPECT_EQ(ES.Sek, 1) << "other values leave it";
    EXPECT_EQ(text_at(39, 25, 12), "MAnf.: 00:00") << "but the box is redrawn";
    SetEinheit(2);
    EXPECT_EQ(ES.Sek, 0);

    // SetRepeat(1) sets the flag, 2 clears it and 3 leaves it as it was. SetTon clears on 5, which
    // differs from SetRepeat's 3.
    SetRepeat(1);
    EXPECT_EQ(ES.Repeat, 1);
    SetRepeat(3);
    EXPECT_EQ(ES.Repeat, 1);
    SetRepeat(2);
    EXPECT_EQ(ES.Repeat, 0);

    SetTon(1);
    EXPECT_EQ(ES.Ton, 1);
    SetTon(5);
    EXPECT_EQ(ES.Ton, 0);

    GraphLoesch(1);
    SetMix(2);
    EXPECT_EQ(text_at(39, 24, 7), "Speed: ");
    EXPECT_EQ(pointer_counter(), 0);
}

}  // namespace
