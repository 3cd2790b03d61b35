// Marking with the mouse: which edge moves, the marking plane, the live
// readouts and the views that have no usable column step.
#include "tests/ui/view_fixture.h"

#include "ui/view.h"

namespace view_test {
namespace {

class MarkDragTest : public ViewFixture {
protected:
    // A 64000-byte view: 100 bytes a column.
    void View64000()
    {
        UseBuffer(64000);
        RedrawView(Panel::Keep);
    }
    bool Marked(int column) { return Pixel(column, 10) == 4; }
    // Columns first..last marked, their neighbours not.
    void ExpectMarked(int first, int last)
    {
        if (first > 0) {
            EXPECT_FALSE(Marked(first - 1)) << first - 1;
        }
        for (int c = first; c <= last; ++c) EXPECT_TRUE(Marked(c)) << c;
        if (last < 639) {
            EXPECT_FALSE(Marked(last + 1)) << last + 1;
        }
    }
    void Drag(int press_x, uint16_t button, int to_x)
    {
        script->add(press_x, 100, static_cast<uint8_t>(button), 2);
        script->add(to_x, 100, static_cast<uint8_t>(button), 2);
        script->add(to_x, 100, 0);
        Pc().mouse().move_to(press_x, 100);
        AendAusschnitt(static_cast<uint16_t>(press_x), 100, button);
    }
};

TEST_F(MarkDragTest, QuickClickMarksOneColumn)
{
    View64000();
    ES.WhatsMarked = 0;
    Pc().mouse().move_to(50, 100);
    AendAusschnitt(50, 100, 1);
    EXPECT_EQ(ES.Auss0, 5000u);
    EXPECT_EQ(ES.Auss1, 5100u);
    EXPECT_EQ(ES.WhatsMarked, 1);
    ExpectMarked(50, 50);
    EXPECT_FALSE(Marked(1));        // the old marking is gone
    EXPECT_EQ(Pixel(50, 128), 14);  // the trace shows through plane 2
    EXPECT_EQ(Pixel(51, 128), Trace);
    EXPECT_EQ(Pc().vga().map_mask(), 0x0F);
}

TEST_F(MarkDragTest, LeftDragSetsStartAtThePressAndEndAtTheRelease)
{
    View64000();
    Drag(100, 1, 200);
    EXPECT_EQ(ES.Auss0, 10000u);
    EXPECT_EQ(ES.Auss1, 20000u);
    ExpectMarked(100, 199);
}

TEST_F(MarkDragTest, MiddleAndBothButtonsDragLikeTheLeft)
{
    for (uint16_t button : {3, 4}) {
        SCOPED_TRACE(button);
        View64000();
        Drag(70, button, 90);
        EXPECT_EQ(ES.Auss0, 7000u);
        EXPECT_EQ(ES.Auss1, 9000u);
        ResetEditState();
    }
}

TEST_F(MarkDragTest, EndCannotGoLeftOfTheStart)
{
    View64000();
    Drag(100, 1, 40);
    EXPECT_EQ(ES.Auss0, 10000u);
    EXPECT_EQ(ES.Auss1, 10100u);
    ExpectMarked(100, 100);
}

TEST_F(MarkDragTest, RightButtonTakesTheNearerEdge)
{
    View64000();
    ES.Auss0 = 5000;
    ES.Auss1 = 20000;
    Drag(60, 2, 30);  // left of the middle: the start moves, the end stays
    EXPECT_EQ(ES.Auss0, 3000u);
    EXPECT_EQ(ES.Auss1, 20000u);
    ExpectMarked(30, 200);

    Drag(180, 2, 300);  // right of the middle: the end moves
    EXPECT_EQ(ES.Auss0, 3000u);
    EXPECT_EQ(ES.Auss1, 30000u);
    ExpectMarked(30, 299);
}

// The fixed edge outside the view is taken at the view's border.
TEST_F(MarkDragTest, RightButtonWithTheOtherEdgeOutsideTheView)
{
    UseBuffer(64000);
    ES.Zoom[0][0] = 20000;
    ES.Zoom[1][0] = 40000;  // 31 bytes a column
    ES.Auss0 = 100;
    ES.Auss1 = 30000;
    Drag(600, 2, 400);
    EXPECT_EQ(ES.Auss0, 100u);
    EXPECT_EQ(ES.Auss1, 20000u + 400 * 31);
    ExpectMarked(0, 399);

    ES.Auss0 = 25000;
    ES.Auss1 = 60000;
    Drag(100, 2, 50);
    EXPECT_EQ(ES.Auss0, 20000u + 50 * 31);
    EXPECT_EQ(ES.Auss1, 60000u);
    ExpectMarked(50, 639);
}

// A view narrower than 640 bytes has no column step (an empty sound in full view).
TEST_F(MarkDragTest, ViewWithoutAColumnStepIsSafe)
{
    UseBuffer(64000);
    ES.Zoom[1][0] = 0;
    Drag(300, 2, 200);
    EXPECT_EQ(ES.Auss0, 0u);
    EXPECT_EQ(ES.Auss1, 100u);
    Drag(300, 1, 400);
    EXPECT_EQ(ES.Auss0, 0u);
    EXPECT_EQ(ES.Auss1, 0u);
}

struct ReadoutCase {
    const char* name;
    uint8_t sek;
    uint16_t button;
    int press, to;
    const char* row26;
    const char* row27;
};

// The moving edge and the length at column 46 while the button is held.
TEST_F(MarkDragTest, ReadoutsFollowTheMovingEdge)
{
    const ReadoutCase cases[] = {
        {"end, bytes", 0, 1, 100, 200, "2000000   ", "1000000   "},
        {"end, time", 1, 1, 100, 200, "02:46     ", "01:23     "},
        {"start, bytes", 0, 2, 10, 5, "50000     ", "950000    "},
        {"start, time", 1, 2, 10, 5, "00:04     ", "01:19     "},
    };
    for (const ReadoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseBuffer(6400000);  // 10000 bytes a column
        ES.Sek = c.sek;
        ES.Auss0 = 100000;
        ES.Auss1 = 1000000;
        RedrawView(Panel::Redraw);
        std::string row26, row27;
        script->add(c.press, 100, static_cast<uint8_t>(c.button), 2);
        script->add(c.to, 100, static_cast<uint8_t>(c.button), 2);
        script->look([&] {
            row26 = ScreenText(46, 26, 10);
            row27 = ScreenText(46, 27, 10);
        });
        script->add(c.to, 100, 0);
        Pc().mouse().move_to(c.press, 100);
        AendAusschnitt(static_cast<uint16_t>(c.press), 100, c.button);
        EXPECT_EQ(row26, c.row26);
        EXPECT_EQ(row27, c.row27);
        ResetEditState();
    }
}

}  // namespace
}  // namespace view_test
