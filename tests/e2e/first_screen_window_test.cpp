// The first screen in the window host under a virtual X server: the
// editor's start, the help screen opened and closed with clicks on the Help
// button, a picture of the window and Q.
#include "tests/e2e/editor_window.h"

namespace e2e {
namespace {

using FirstScreenWindow = EditorWindowTest;

TEST_F(FirstScreenWindow, RunsInTheWindowHost)
{
    ASSERT_TRUE(start(editor()));
    ASSERT_TRUE(window.click_at(150, 285));
    ASSERT_TRUE(window.answered());
    window.click();
    ASSERT_TRUE(window.answered("window.png"));
    window.key("shift+q");
    EXPECT_EQ(window.wait(), 0) << read("stderr.txt");
    EXPECT_TRUE(ends_with(read("stdout.txt"), Farewell));
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = screenshot("window.png", width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    EXPECT_EQ(pixels[128 * 640 + 320], 0x55FF55u);  // the trace's colour
}

}  // namespace
}  // namespace e2e
