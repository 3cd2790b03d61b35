// The Effects and Tools menus: labels from the command table, grey rows in
// the other sound mode, the held press that opened them, and the ways out.
#include "core/menus.h"
#include "tests/edit/dialog_fixture.h"

namespace edit_test {
namespace {

constexpr int RowX = 150;
int RowY(int row) { return row * 16 + 8; }

class MenuTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        before = Waveform();
    }
    // Opened by a press on the panel button below: the confinement brings
    // the held pointer to the menu's bottom edge, where it stays a while.
    void Open(void (*menu)(), int button_x)
    {
        Pc().mouse().move_to(button_x, 330);
        Pc().mouse().set_buttons(1);
        Done();
        menu();
    }
    void Hold(int button_x) { script->add(button_x, 330, 1, 6); }
    // The view as the mode draws it, to compare with after the menu.
    void DrawView()
    {
        RedrawView(Panel::Redraw);
        before = Waveform();
    }
    std::vector<uint8_t> before;
};

TEST_F(MenuTest, EffectsMenuShowsItsRowsAndGreysTheMonoOnlyOnesInStereo)
{
    for (uint8_t stereo : {0, 1}) {
        SCOPED_TRACE(stereo ? "stereo" : "mono");
        Fresh();
        ES.Stereo = stereo;
        DrawView();
        Hold(170);
        Look([this, stereo] {
            EXPECT_EQ(Text(14, 1, 7), "Fade In");
            EXPECT_EQ(Text(14, 6, 13), "Change Volume");
            EXPECT_EQ(Text(14, 9, 8), "Flanging");
            EXPECT_EQ(Text(14, 14, 10), "Max.Volume");
            if (stereo) {
                EXPECT_EQ(Text(14, 7, 10, 7), "[Speed Up]");
                EXPECT_EQ(Text(14, 8, 11, 7), "[Slow Down]");
            } else {
                EXPECT_EQ(Text(14, 7, 8), "Speed Up");
                EXPECT_EQ(Text(14, 8, 9), "Slow Down");
            }
            EXPECT_EQ(Pixel(120, 100), 3) << "the box colour under the labels";
            EXPECT_EQ(Range(), "100,5,255,240");
            EXPECT_EQ(Fact("hw.mouse").substr(0, 9), "170,240,1") << "held at the bottom edge";
        });
        Esc(RowX, RowY(3));
        Open(Effects, 170);
        EXPECT_EQ(Range(), Free);
        EXPECT_TRUE(Waveform() == before) << "closing redraws the view";
    }
}

TEST_F(MenuTest, ToolsMenuGreysSwapChannelsInMono)
{
    for (uint8_t stereo : {0, 1}) {
        SCOPED_TRACE(stereo ? "stereo" : "mono");
        Fresh();
        ES.Stereo = stereo;
        DrawView();
        Look([this, stereo] {
            EXPECT_EQ(Text(14, 1, 3), "Cut");
            EXPECT_EQ(Text(14, 10, 11), "Play Buffer");
            EXPECT_EQ(Text(14, 13, 5), "Erase");
            if (stereo) EXPECT_EQ(Text(14, 8, 13), "Swap Channels");
            else EXPECT_EQ(Text(14, 8, 15, 7), "[Swap Channels]");
            EXPECT_EQ(Range(), "100,5,275,240");
        });
        Click(RowX, 300, 2);  // the right button closes
        Open(Tools, 500);
        EXPECT_EQ(Range(), Free);
        EXPECT_TRUE(Waveform() == before);
    }
}

TEST_F(MenuTest, RowsWithoutAnActionLeaveTheMenuOpen)
{
    ES.Stereo = 1;
    Click(RowX, RowY(7));      // [Speed Up]
    Click(RowX, RowY(8));      // [Slow Down]
    Click(RowX, RowY(9));      // Flanging
    Click(RowX, RowY(0));      // above the first row
    Click(RowX, 240, 3);       // both buttons at the bottom edge
    Type(RowX, RowY(9), 'k');  // a key counts as a click
    Release(RowX, RowY(2));
    Look([this] {
        EXPECT_EQ(Text(14, 9, 8), "Flanging") << "still open";
        EXPECT_EQ(Range(), "100,5,255,240");
    });
    Esc(RowX, RowY(2));
    Open(Effects, 170);
    EXPECT_EQ(Range(), Free);
}

// The menu is left as soon as the command returns; a menu still waiting
// would meet the end of the user's actions.
TEST_F(MenuTest, ARowLeavesTheMenuThroughItsCommand)
{
    const struct {
        const char* name;
        bool key;
    } ways[] = {{"click", false}, {"key", true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        Fresh();
        if (way.key) Type(RowX, RowY(10), 'k');
        else Click(RowX, RowY(10));  // Play Buffer, with nothing to play
        Open(Tools, 500);
        EXPECT_EQ(Range(), Free);
        EXPECT_TRUE(PointerShown());
    }
}

}  // namespace
}  // namespace edit_test
