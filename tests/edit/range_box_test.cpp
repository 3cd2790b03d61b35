// The value dialogs: the value field, stepping by button and key, the limits
// in 16-bit arithmetic, and OK and Cancel.
#include "tests/edit/dialog_fixture.h"
#include "ui/dialogs/dialogs.h"

namespace edit_test {
namespace {

// Each test queues its clicks, keys and Look checks first, then calls the dialog, which works
// through them in order. OK and Cancel sit at the same points in both dialogs.
constexpr int OkX = 320, OkY = 180, CancelX = 400, CancelY = 180;
constexpr int DownX = 320, UpX = 400, ValueY = 120;  // one-value dialog
constexpr int FirstY = 100, SecondY = 150;           // two-value dialog

// A press (or, with key set, a typed character) at (x, y).
struct Act {
    // buttons goes to Click unchanged; the cases use 1 for left, 2 for right, 3 for both and 4 for
    // middle. It is ignored when key is set.
    int x, y;
    uint8_t buttons;
    bool key = false;
};

class RangeBoxTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        before = Waveform();
    }
    // Every key press types the same 'k', so a key's effect depends only on where the pointer is.
    void Do(const Act& a)
    {
        if (a.key) Type(a.x, a.y, 'k');
        else Click(a.x, a.y, a.buttons);
    }
    // Steps 1 with the left button and 10 otherwise, limits 5..35.
    int Ask(int16_t& value)
    {
        Done();
        return AskRangeBox(value, "Volume-delta", 1, 10, 5, 35);
    }
    // The first value steps by 1 or 50 within 10..2000, and the second by 1 or 5 within 1..20. For
    // example, 300 with the right button gives 350, and 1 with the left button gives 2.
    int Ask1(uint16_t& first, uint16_t& second)
    {
        Done();
        return AskRangeBox1(first, second, "Delay", "Count", 1, 50, 10, 2000, 1, 5, 1, 20);
    }
    // Taken right after the fixture's SetUp. A cancelled dialog must leave the screen equal to
    // this again.
    std::vector<uint8_t> before;
};

TEST_F(RangeBoxTest, StepsOfTheOneValueDialog)
{
    const Act down{DownX, ValueY, 1}, up{UpX, ValueY, 1};
    // A step is clamped only in its own direction. From 0, << gives the minimum 5, but >> gives 1.
    // From 50, << gives 49, with no clamp to 35. An untouched value outside the limits comes back
    // as it was.
    const struct {
        const char* name;
        int16_t from;
        std::vector<Act> acts;
        int16_t to;
    } cases[] = {
        {"outside its limits, OK at once", 0, {}, 0},
        {">> from below the limits", 0, {up}, 1},
        {"<< from below the limits", 0, {down}, 5},
        {"<< from above the limits", 50, {down}, 49},
        {"left button", 20, {up, up, down}, 21},
        {"right button steps", 20, {{UpX, ValueY, 2}}, 30},
        {"both buttons step", 20, {{DownX, ValueY, 3}}, 10},
        {"middle button steps", 20, {{UpX, ValueY, 4}}, 30},
        {">> stops at the maximum", 30, {{UpX, ValueY, 2}}, 35},
        {"<< stops at the minimum", 12, {{DownX, ValueY, 2}, down}, 5},
        {"a key over >>", 20, {{UpX, ValueY, 0, true}}, 30},
        {"a key over <<", 20, {{DownX, ValueY, 0, true}}, 10},
        {"beside the arrows", 20, {{360, ValueY, 1}, {DownX, 135, 1}, {UpX, 105, 1}}, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        int16_t value = c.from;
        for (const Act& a : c.acts) Do(a);
        Click(OkX, OkY);
        // OK returns 1 and writes the stepped value back.
        EXPECT_EQ(Ask(value), 1);
        EXPECT_EQ(value, c.to);
        // Confined while the dialog shows (see the display test), Free again once it returns.
        EXPECT_EQ(Range(), Free);
        EXPECT_TRUE(PointerShown());
    }
}

// The value field is five characters wide. Three zero-padded digits follow a space or a minus
// sign, so -4 shows as " -04 ". The four characters of -300 leave no trailing space. These calls
// use limits -300..300.
TEST_F(RangeBoxTest, ShowsTheTitleArrowsAndValueWithThreeDigits)
{
    const struct {
        int16_t value;
        const char* shown;
    } cases[] = {{0, " 000 "}, {7, " 007 "}, {-4, " -04 "}, {-300, " -300"}, {250, " 250 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Fresh();
        int16_t value = c.value;
        Look([&] {
            EXPECT_EQ(Text(38, 5, 13), "Volume-delta:");
            EXPECT_EQ(Text(39, 7, 2), "<<");
            EXPECT_EQ(Text(50, 7, 2), ">>");
            EXPECT_EQ(Text(43, 7, 5), c.shown);
            EXPECT_EQ(Text(39, 11, 2), "OK");
            EXPECT_EQ(Range(), Confined);
        });
        Esc();
        EXPECT_EQ(AskRangeBox(value, "Volume-delta", 10, 50, -300, 300), 0);
    }
}

// Every way of cancelling returns 0, yet the value keeps the step already taken: 20 becomes 21,
// not 20.
TEST_F(RangeBoxTest, AStepStaysWhenTheDialogIsCancelled)
{
    const struct {
        const char* name;
        std::function<void()> cancel;
    } ways[] = {
        {"Esc", [this] { Esc(); }},
        {"Cancel button", [this] { Click(CancelX, CancelY); }},
        {"a key over Cancel", [this] { Type(CancelX, CancelY, 'k'); }},
        {"right button over Cancel", [this] { Click(CancelX, CancelY, 2); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        Fresh();
        int16_t value = 20;
        Click(UpX, ValueY);
        way.cancel();
        EXPECT_EQ(Ask(value), 0);
        EXPECT_EQ(value, 21);
        EXPECT_EQ(Range(), Free);
        EXPECT_TRUE(PointerShown());
        EXPECT_TRUE(Waveform() == before) << "the view is drawn over the dialog";

        // A second call starts from the kept 21 and shows it as "021".
        Fresh();
        Look([this] { EXPECT_EQ(Text(44, 7, 3), "021") << "the next call shows the stepped value"; });
        Type(OkX, OkY, 'k');
        EXPECT_EQ(Ask(value), 1) << "a key over OK confirms";
    }
}

// The right button over Cancel cancels, but the same button at (300, 100), away from every
// control, neither cancels nor steps.
TEST_F(RangeBoxTest, TheRightButtonBesideTheArrowsDoesNotCancel)
{
    int16_t value = 20;
    Click(300, 100, 2);
    Click(OkX, OkY);
    EXPECT_EQ(Ask(value), 1);
    EXPECT_EQ(value, 20);
}

// The second value's arrows and digits sit three rows below the first's, on row 9.
TEST_F(RangeBoxTest, TwoValueDialogShowsBothSettings)
{
    uint16_t first = 300, second = 1;
    Look([this] {
        EXPECT_EQ(Text(38, 5, 6), "Delay:");
        EXPECT_EQ(Text(39, 6, 2), "<<");
        EXPECT_EQ(Text(50, 6, 2), ">>");
        EXPECT_EQ(Text(44, 6, 3), "300");
        EXPECT_EQ(Text(38, 8, 6), "Count:");
        EXPECT_EQ(Text(50, 9, 2), ">>");
        EXPECT_EQ(Text(44, 9, 3), "001");
        EXPECT_EQ(Range(), Confined);
        EXPECT_TRUE(PointerShown());
    });
    Esc();
    EXPECT_EQ(Ask1(first, second), 0);
}

// Unsigned steps catch the wrap below zero. For example, 10 - 50 and 3 - 5 both wrap and give the
// minimums 10 and 1. Up steps stop at the maximum: 1990 + 50 gives 2000, and 18 + 5 gives 20.
TEST_F(RangeBoxTest, StepsOfTheTwoValueDialog)
{
    const struct {
        const char* name;
        uint16_t first, second;
        std::vector<Act> acts;
        uint16_t to_first, to_second;
    } cases[] = {
        {"each value by its own buttons", 300, 1, {{UpX, FirstY, 1}, {UpX, SecondY, 1}, {UpX, SecondY, 2}}, 301, 7},
        {"a wrap below zero gives the minimum", 10, 3, {{DownX, FirstY, 2}, {DownX, SecondY, 2}}, 10, 1},
        {"60 - 50 reaches the minimum", 60, 20, {{DownX, FirstY, 2}, {UpX, SecondY, 2}}, 10, 20},
        {"outside the limits and unchanged", 0, 0, {}, 0, 0},
        {"outside the limits, then >>", 0, 0, {{UpX, FirstY, 1}, {UpX, SecondY, 1}}, 1, 1},
        {"keys step by the other steps", 300, 10, {{DownX, FirstY, 0, true}, {DownX, SecondY, 0, true}}, 250, 5},
        {"stops at the maximum", 1990, 18, {{UpX, FirstY, 2}, {UpX, SecondY, 2}}, 2000, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        uint16_t first = c.first, second = c.second;
        for (const Act& a : c.acts) Do(a);
        Click(OkX, OkY);
        EXPECT_EQ(Ask1(first, second), 1);
        EXPECT_EQ(first, c.to_first);
        EXPECT_EQ(second, c.to_second);
        EXPECT_EQ(Range(), Free);
    }
}

// Cancel keeps both steps: 300 + 50 from the right button and 1 + 1 from the left.
TEST_F(RangeBoxTest, TwoValueStepsStayAfterCancel)
{
    uint16_t first = 300, second = 1;
    Click(UpX, FirstY, 2);
    Click(UpX, SecondY, 1);
    Click(CancelX, CancelY);
    EXPECT_EQ(Ask1(first, second), 0);
    EXPECT_EQ(first, 350);
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(Waveform() == before);
}

}  // namespace
}  // namespace edit_test
