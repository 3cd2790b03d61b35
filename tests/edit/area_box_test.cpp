// The scope dialog: its picture and highlight, the choices by button and by
// key, every way out, the pointer confinement and the redraw after Cancel.
#include "tests/edit/dialog_fixture.h"
#include "ui/dialogs/dialogs.h"

namespace edit_test {
namespace {

// Cells are 8 pixels wide and 16 high: x 300 falls in column 37, and y 100, 116 and 132 fall in
// text rows 6, 7 and 8, the rows of All, Area and View.
constexpr int ChoiceX = 300, AllY = 100, AreaY = 116, ViewY = 132;
// OK is at column 39 and Cancel at column 47 of text row 11 (y 176 to 191), so x 320 and 400 with
// y 180 land on them.
constexpr int OkX = 320, OkY = 180, CancelX = 400, CancelY = 180;

// Each test scripts mouse and key events first, then Ask runs the dialog over them and the test
// checks the result, ES.Uses, the range and the pointer.
class AreaBoxTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // With these values All gives 0..80000 and View gives 2000..9000, so each scope yields a
        // range the tests can tell apart.
        ES.VOClast = 80000;
        ES.ZoomNr = 1;
        ES.Zoom[0][1] = 2000;
        ES.Zoom[1][1] = 9000;
        // The view drawn before the dialog opens is kept, so every cancelling way out can check
        // that it is drawn back unchanged.
        RedrawView(Panel::Redraw);
        before = Waveform();
    }
    int Ask()
    {
        Done();
        // Gives 1 for OK and 0 for every other way out; start and end are written only on OK.
        return AskAreaBox(start, end, "Echo");
    }
    // The seven XOR blocks turn the blank cell in column 37 from colour 3 to 15.
    bool Highlighted(int row) { return CellPixels(37, row, 15) == 128; }

    // 7 and 8 match no scope's range, so a range left untouched shows at once.
    uint32_t start = 7, end = 8;  // what the command had before asking
    std::vector<uint8_t> before;
};

TEST_F(AreaBoxTest, ShowsTheChoicesWithTheLastOneHighlightedAndMovesTheHighlight)
{
    // 3 selects View, 2 All and 1 Area, as the OK cases below show.
    ES.Uses = 3;
    Look([this] {
        EXPECT_EQ(Text(38, 5, 5), "Echo:");
        EXPECT_EQ(Text(38, 6, 3), "All");
        EXPECT_EQ(Text(38, 7, 4), "Area");
        EXPECT_EQ(Text(38, 8, 4, 3), "View") << "inverted under the highlight";
        EXPECT_EQ(Text(39, 11, 2), "OK");
        EXPECT_EQ(Text(47, 11, 6), "Cancel");
        EXPECT_TRUE(Highlighted(8));
        EXPECT_FALSE(Highlighted(7));
        EXPECT_EQ(CellPixels(37, 7, 3), 128) << "the box colour";
        EXPECT_EQ(Range(), Confined);
        EXPECT_TRUE(PointerShown());
    });
    Click(ChoiceX, AllY);
    Release(ChoiceX, AllY);
    Look([this] {
        EXPECT_TRUE(Highlighted(6));
        EXPECT_FALSE(Highlighted(8));
        EXPECT_EQ(CellPixels(37, 8, 3), 128) << "the second XOR restored the cell";
        EXPECT_EQ(Text(38, 8, 4), "View");
    });
    Esc();
    EXPECT_EQ(Ask(), 0);
    EXPECT_EQ(ES.Uses, 2) << "a choice is kept even when the command is cancelled";
}

TEST_F(AreaBoxTest, OkGivesTheRangeOfTheChosenScope)
{
    const struct {
        const char* name;
        int y;
        uint8_t uses;
        uint32_t start, end;
    } cases[] = {
        {"All", AllY, 2, 0, 80000},
        {"Area", AreaY, 1, 1000, 5000},
        {"View", ViewY, 3, 2000, 9000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from each of the three choices shows that the result depends only on the choice
        // clicked.
        for (uint8_t from : {1, 2, 3}) {
            Fresh();
            ES.Uses = from;
            start = 7;
            end = 8;
            Click(ChoiceX, c.y);
            Click(OkX, OkY);
            EXPECT_EQ(Ask(), 1);
            EXPECT_EQ(ES.Uses, c.uses);
            EXPECT_EQ(start, c.start);
            EXPECT_EQ(end, c.end);
            EXPECT_EQ(Range(), Free);
            EXPECT_FALSE(PointerShown()) << "shown again by the command's redraw";
        }
    }
}

TEST_F(AreaBoxTest, OkAtOnceUsesTheLastChoice)
{
    ES.Uses = 3;
    Click(OkX, OkY);
    EXPECT_EQ(Ask(), 1);
    EXPECT_EQ(start, 2000u);
    EXPECT_EQ(end, 9000u);
}

TEST_F(AreaBoxTest, AKeyActsWhereThePointerIs)
{
    // A key over a choice selects it, a key over OK confirms, and a key over Cancel cancels.
    Type(ChoiceX, ViewY, 'k');
    Type(OkX, OkY, ' ');
    EXPECT_EQ(Ask(), 1);
    EXPECT_EQ(ES.Uses, 3);
    EXPECT_EQ(end, 9000u);

    Fresh();
    Type(ChoiceX, AllY, 'k');
    Type(CancelX, CancelY, 'k');
    EXPECT_EQ(Ask(), 0);
    EXPECT_EQ(ES.Uses, 2);
}

TEST_F(AreaBoxTest, EveryWayOutButOkLeavesTheRangeFreesThePointerAndRedraws)
{
    const struct {
        const char* name;
        std::function<void()> act;
    } ways[] = {
        {"Esc over a choice", [this] { Esc(ChoiceX, AllY); }},
        {"Esc over OK", [this] { Esc(OkX, OkY); }},
        {"right button over a choice", [this] { Click(ChoiceX, ViewY, 2); }},
        {"right button over OK", [this] { Click(OkX, OkY, 2); }},
        {"Cancel button", [this] { Click(CancelX, CancelY); }},
        {"Cancel with both buttons", [this] { Click(CancelX, CancelY, 3); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        Fresh();
        // Unlike the sentinel range, the choice stays 1 here because no choice is clicked before
        // leaving.
        ES.Uses = 1;
        way.act();
        EXPECT_EQ(Ask(), 0);
        EXPECT_EQ(start, 7u);
        EXPECT_EQ(end, 8u);
        EXPECT_EQ(ES.Uses, 1);
        EXPECT_EQ(Range(), Free);
        EXPECT_TRUE(PointerShown());
        EXPECT_TRUE(Waveform() == before) << "the view is drawn over the dialog";
    }
}

TEST_F(AreaBoxTest, AButtonHeldWhenTheDialogOpensIsNotAChoice)
{
    script->add(OkX, OkY, 1, 5);  // still down from the menu row that opened it
    // Ask gives 0 after Esc, so the press still held over OK did not count as OK.
    Esc();
    EXPECT_EQ(Ask(), 0);
}

TEST_F(AreaBoxTest, ClicksBesideTheChoicesAndButtonsDoNothing)
{
    Click(400, AllY);     // right of the choices
    Click(ChoiceX, 150);  // between the choices and the buttons
    Click(ChoiceX, 85);   // the title row
    Click(350, OkY);      // between OK and Cancel
    Click(OkX, OkY, 4);   // the middle button counts as OK
    EXPECT_EQ(Ask(), 1);
    // No click counted as a choice, so the starting choice, Area, stays and gives the start 1000.
    EXPECT_EQ(ES.Uses, 1);
    EXPECT_EQ(start, 1000u);
}

TEST_F(AreaBoxTest, ThePointerIsBroughtIntoTheDialog)
{
    Pc().mouse().move_to(10, 10);
    // The pointer moved to 10,10 beforehand is placed at 285,75 once the dialog opens.
    Look([this] { EXPECT_EQ(Fact("hw.mouse").substr(0, 7), "285,75,"); });
    Click(10, 10);  // asks for a place outside: stays in the corner
    Esc();
    EXPECT_EQ(Ask(), 0);
    EXPECT_EQ(ES.Uses, 1);
}

}  // namespace
}  // namespace edit_test
