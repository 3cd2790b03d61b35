// The Effects menu in the real window under a virtual X server: a click on
// its panel button opens it, Esc closes it, and the window shows what it
// showed before.
#include "tests/e2e/editor_window.h"

namespace e2e {
namespace {

using MenuWindow = EditorWindowTest;

TEST_F(MenuWindow, ClickOpensTheEffectsMenuAndEscClosesIt)
{
    // The pointer rests at the same place for the pictures before and after.
    ASSERT_TRUE(start(editor()));
    window.move(600, 20);
    ASSERT_TRUE(window.answered("before.png"));
    ASSERT_TRUE(window.click_at(170, 330));
    ASSERT_TRUE(window.answered("open.png"));
    window.key("Escape");
    ASSERT_TRUE(window.answered());
    window.move(600, 20);
    ASSERT_TRUE(window.answered("after.png"));
    window.key("shift+q");
    EXPECT_EQ(window.wait(), 0) << read("stderr.txt");
    int width = 0, height = 0;
    const std::vector<uint32_t> before = screenshot("before.png", width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    const std::vector<uint32_t> open = screenshot("open.png", width, height);
    const std::vector<uint32_t> after = screenshot("after.png", width, height);
    ASSERT_EQ(open.size(), before.size());
    // Inside the menu, left of its labels: the menu's box colour, not the view.
    EXPECT_NE(open[100 * 640 + 105], before[100 * 640 + 105]);
    EXPECT_EQ(open[100 * 640 + 105], open[100 * 640 + 250]);
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace e2e
