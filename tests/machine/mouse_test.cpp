/*
 * Checks MouseDriver, which keeps the pointer position, a confinement range, a nesting visibility
 * counter and per-button press counts. A driver built with true behaves as a present mouse; one
 * built with false answers zero to everything. Range changes pull the current position inside the
 * range, and later moves are clamped to it. Reset hides the pointer, centres it and clears both
 * the range and the counts.
 */
#include "machine/mouse_driver.h"

#include <gtest/gtest.h>

#include <array>

using machine::MouseDriver;

namespace {

class MouseTest : public ::testing::Test {
protected:
    MouseDriver mouse{true};

    // The casts mimic 16-bit registers, so a negative limit arrives wrapped, for example -10 as
    // 0xFFF6.
    void confine(int x1, int y1, int x2, int y2)
    {
        mouse.set_x_range(static_cast<uint16_t>(x1), static_cast<uint16_t>(x2));
        mouse.set_y_range(static_cast<uint16_t>(y1), static_cast<uint16_t>(y2));
    }
    // state() returns the button bits, which are dropped here; only the position it writes is
    // kept.
    std::array<int, 2> position() const
    {
        uint16_t x = 0, y = 0;
        mouse.state(x, y);
        return {x, y};
    }
};

TEST_F(MouseTest, ConfinementMovesThePointerToTheNearestPointOfTheRange)
{
    mouse.move_to(10, 10);
    confine(285, 75, 445, 215);  // the dialogs' box
    // (10, 10) lies above and left of the box, so the nearest point is its top-left corner.
    EXPECT_EQ(position(), (std::array<int, 2>{285, 75}));
    EXPECT_EQ(mouse.range(), (std::array<int, 4>{285, 75, 445, 215}));

    mouse.move_to(600, 400);  // host motion stays inside
    EXPECT_EQ(position(), (std::array<int, 2>{445, 215}));
    mouse.move_to(300, 100);
    EXPECT_EQ(position(), (std::array<int, 2>{300, 100}));

    confine(0, 0, 639, 479);  // restoring the full range leaves the pointer where it is
    EXPECT_EQ(position(), (std::array<int, 2>{300, 100}));
    mouse.move_to(-5, 1000);
    EXPECT_EQ(position(), (std::array<int, 2>{0, 479}));
}

TEST_F(MouseTest, RangeLimitsInEitherOrderAndNeverOffTheScreen)
{
    confine(445, 215, 285, 75);
    EXPECT_EQ(mouse.range(), (std::array<int, 4>{285, 75, 445, 215}));
    // 0xFFF6 is read as signed -10 and clamped to 0, and 2000 is clamped to the screen's last
    // column, 639.
    confine(-10, 0, 2000, 479);  // 16-bit registers: 0xFFF6 is -10
    EXPECT_EQ(mouse.range(), (std::array<int, 4>{0, 0, 639, 479}));
}

TEST_F(MouseTest, VisibilityCounterNests)
{
    mouse.reset();
    EXPECT_FALSE(mouse.visible());
    mouse.show();
    EXPECT_TRUE(mouse.visible());
    mouse.show();  // never above 0
    EXPECT_EQ(mouse.counter(), 0);
    mouse.hide();
    mouse.hide();
    // Starting from 0, two hides give -2; it then takes two shows to make the pointer visible
    // again.
    EXPECT_EQ(mouse.counter(), -2);
    mouse.show();
    EXPECT_FALSE(mouse.visible());  // one show per hide
    mouse.show();
    EXPECT_TRUE(mouse.visible());
}

TEST_F(MouseTest, PressesCountUpTransitionsPerButtonUntilRead)
{
    // Button 0 rises at the first 1 and again after the 0, so it counts two presses; 3 brings
    // button 1's first rise and 4 brings button 2's. state() reports only the last value, 4.
    for (uint8_t buttons : {1, 0, 1, 1, 3, 0, 4}) mouse.set_buttons(buttons);
    uint16_t x = 0, y = 0;
    EXPECT_EQ(mouse.state(x, y), 4u);
    EXPECT_EQ(mouse.presses(0), 2u);  // holding the button is not a new press
    EXPECT_EQ(mouse.presses(0), 0u);  // read clears
    EXPECT_EQ(mouse.presses(1), 1u);
    EXPECT_EQ(mouse.presses(2), 1u);
    EXPECT_EQ(mouse.presses(3), 0u);  // no such button

    // Bits above the three buttons are masked off, so 0xFF reads back as 7.
    mouse.set_buttons(0xFF);  // only three buttons exist
    EXPECT_EQ(mouse.state(x, y), 7u);
}

TEST_F(MouseTest, ResetHidesCentresFreesTheRangeAndClearsCounts)
{
    confine(285, 75, 445, 215);
    mouse.show();
    mouse.set_buttons(1);
    mouse.set_buttons(0);
    // A present driver answers 0xFFFF; reset leaves the counter at -1 (hidden) and the pointer at
    // (320, 240).
    EXPECT_EQ(mouse.reset(), 0xFFFFu);
    EXPECT_EQ(mouse.counter(), -1);
    EXPECT_EQ(position(), (std::array<int, 2>{320, 240}));
    EXPECT_EQ(mouse.range(), (std::array<int, 4>{0, 0, 639, 479}));
    EXPECT_EQ(mouse.presses(0), 0u);
}

// Without a driver, reset answers 0, show changes nothing, and state writes zeros into x and y
// instead of leaving them.
TEST(MouseWithoutDriver, AnswersNothing)
{
    MouseDriver mouse(false);
    EXPECT_EQ(mouse.reset(), 0u);
    mouse.show();
    EXPECT_FALSE(mouse.visible());
    mouse.set_buttons(1);
    uint16_t x = 1, y = 1;
    EXPECT_EQ(mouse.state(x, y), 0u);
    EXPECT_EQ(x, 0u);
    EXPECT_EQ(mouse.presses(0), 0u);
}

}  // namespace
