// The Effects and Tools menus through the real executable, headless: opened
// by their panel buttons, closed by Esc and the right button, grey and empty
// rows that keep them open, a row that leaves through its command, and the
// pointer kept inside while they are open.
#include "tests/e2e/editor_fixture.h"

namespace e2e {
namespace {

// The panel points clicked to open each menu, and the pointer ranges as "left,top,right,bottom".
// Free is the whole 640x480 screen; the Tools box is 20 columns wider than the Effects box (right
// edge 275 against 255).
constexpr const char* EffectsButton = "click 170 330\n";
constexpr const char* ToolsButton = "click 500 330\n";
constexpr const char* FreePointer = "0,0,639,479";
constexpr const char* EffectsPointer = "100,5,255,240";
constexpr const char* ToolsPointer = "100,5,275,240";

class MenuRun : public EditorTest {
protected:
    // Width and height are dropped here; the caller checks the size of the result against 640*480.
    std::vector<uint32_t> screen(const std::string& name) const
    {
        int width = 0, height = 0;
        return screenshot(name, width, height);
    }
};

TEST_F(MenuRun, EffectsMenuOpensOnItsButtonAndEscClosesIt)
{
    // One run gives pictures before, during and after the menu, and dumps while it is open and
    // after Esc.
    ASSERT_EQ(run_script("screenshot before.png\n" + std::string(EffectsButton)
                         + "dump open.txt\nscreenshot open.png\nkey Esc\ndump closed.txt\nscreenshot after.png\n")
                  .code,
              0);
    Dump open = dump("open.txt");
    EXPECT_EQ(open["hw.mouse.range"], EffectsPointer);
    // The click was at (170,330). x 170 lies inside 100..255 and stays, while y 330 lies below the
    // bottom of 240 and becomes 240.
    EXPECT_EQ(open["hw.mouse"].substr(0, 8), "170,240,") << "the press moved to the menu's bottom edge";
    EXPECT_EQ(dump("closed.txt")["hw.mouse.range"], FreePointer);
    const auto before = screen("before.png"), menu = screen("open.png"), after = screen("after.png");
    ASSERT_EQ(before.size(), 640u * 480u);
    EXPECT_NE(menu, before);
    // Both points lie inside the Effects range, (120,100) and (250,5), so matching colours show
    // one fill across the box.
    EXPECT_EQ(menu[100 * 640 + 120], menu[5 * 640 + 250]) << "the menu's box colour";
    // After Esc every pixel must match the picture from before the menu opened.
    EXPECT_EQ(after, before) << "closing redraws the view";
}

TEST_F(MenuRun, WaysOutOfTheMenusFreeThePointer)
{
    // Each way opens a menu, runs its stay steps and dumps, then leaves. A later Right key only
    // changes PlaySpeed to 11900 if the menu no longer holds the keys.
    const struct {
        const char* name;
        const char* open;
        const char* inside;
        const char* stay;  // actions that leave the menu open
        const char* leave;
    } ways[] = {
        {"Effects, right button", EffectsButton, EffectsPointer, "", "click 150 100 right\n"},
        {"Tools, Esc", ToolsButton, ToolsPointer, "", "key Esc\n"},
        {"Tools, the grey row and the gaps", ToolsButton, ToolsPointer,
         "click 150 136\nkey k\nclick 150 8\nclick 150 240\n", "key Esc\n"},
        {"Effects, Flanging and a gap", EffectsButton, EffectsPointer, "click 150 152\nclick 150 8\n",
         "click 150 152 right\n"},
        {"Tools, Play Buffer", ToolsButton, ToolsPointer, "", "click 150 168\n"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_EQ(run_script(std::string(way.open) + way.stay + "dump open.txt\n" + way.leave
                             + "dump closed.txt\nkey Right\ndump loop.txt\n")
                      .code,
                  0);
        EXPECT_EQ(dump("open.txt")["hw.mouse.range"], way.inside);
        EXPECT_EQ(dump("closed.txt")["hw.mouse.range"], FreePointer);
        EXPECT_EQ(dump("closed.txt")["hw.mouse"].back(), '1') << "the pointer is shown";
        EXPECT_EQ(dump("loop.txt")["PlaySpeed"], "11900") << "the main loop has the keys again";
    }
}

TEST_F(MenuRun, RowsOfTheOtherSoundModeAreGreyAndDoNothing)
{
    const struct {
        const char* name;
        std::string script;
        const char* inside;
    } cases[] = {
        {"stereo: Speed Up and Slow Down", std::string("key s\n") + EffectsButton + "click 150 120\nclick 150 136\n",
         EffectsPointer},
        {"mono: Swap Channels", std::string(ToolsButton) + "click 150 136\nkey k\n", ToolsPointer},
    };
    // Stereo is switched on by s before Effects opens, so its speed rows are grey. Tools' row at y
    // 136 and the k key must do nothing in mono, so the dump still shows the menu's range.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run_script(c.script + "dump open.txt\nscreenshot open.png\nkey Esc\ndump closed.txt\n").code, 0);
        EXPECT_EQ(dump("open.txt")["hw.mouse.range"], c.inside) << "still open";
        EXPECT_EQ(dump("closed.txt")["hw.mouse.range"], FreePointer);
    }
}

TEST_F(MenuRun, PlayBufferRowAndBackspaceRunTheSameCommand)
{
    // Each path starts a fresh run from the same state, so both must end with the same dump
    // values.
    for (const char* play : {"click 500 330\nclick 150 168\n", "key Backspace\n"}) {
        SCOPED_TRACE(play);
        ASSERT_EQ(run_script(std::string("dump start.txt\n") + play + "dump after.txt\n").code, 0);
        // The clip buffer is empty: playing only chooses the pulse colour of
        // a playback (DAC entry 2) and finds nothing to play.
        EXPECT_EQ(dump("start.txt")["ColorCycleVal"], "0");
        EXPECT_EQ(dump("after.txt")["ColorCycleVal"], "2");
        // The menu path also frees the pointer, because the row leaves the menu through its
        // command.
        EXPECT_EQ(dump("after.txt")["hw.mouse.range"], FreePointer);
    }
}

}  // namespace
}  // namespace e2e
