// Ctrl+Z in the real window under a virtual X server: a sign flip over the
// view turns the silent buffer into a line at the top of the waveform; Ctrl+Z
// brings the silence back, Ctrl+Y the flip.
#include "tests/e2e/editor_window.h"

namespace e2e {
namespace {

// Pixels that differ outside the pointer resting at (600, 240): a command
// confirmed with a key leaves the pointer hidden, so it may show in one
// picture and not in another.
int DifferentPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int different = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool pointer = x >= 596 && x < 624 && y >= 236 && y < 264;
            different += !pointer && a[y * 640 + x] != b[y * 640 + x] ? 1 : 0;
        }
    }
    return different;
}

using UndoWindow = EditorWindowTest;

TEST_F(UndoWindow, CtrlZTakesBackAnEffectAndCtrlYRedoesIt)
{
    // The pointer rests at the same place for every picture.
    ASSERT_TRUE(start(editor()));
    window.move(600, 240);
    ASSERT_TRUE(window.answered("before.png"));
    window.key("c");
    ASSERT_TRUE(window.answered());
    ASSERT_TRUE(window.click_at(310, 136));
    ASSERT_TRUE(window.settled());
    window.move(320, 180);
    ASSERT_TRUE(window.answered());
    window.key("Return");
    ASSERT_TRUE(window.answered());
    window.move(600, 240);
    ASSERT_TRUE(window.settled("flipped.png"));
    window.key("ctrl+z");
    ASSERT_TRUE(window.answered("undone.png"));
    window.key("ctrl+y");
    ASSERT_TRUE(window.answered("redone.png"));
    window.key("shift+q");
    EXPECT_EQ(window.wait(), 0) << read("stderr.txt");
    int width = 0, height = 0;
    const std::vector<uint32_t> before = screenshot("before.png", width, height);
    ASSERT_EQ(before.size(), 640u * 480u);
    const std::vector<uint32_t> flipped = screenshot("flipped.png", width, height);
    const std::vector<uint32_t> undone = screenshot("undone.png", width, height);
    const std::vector<uint32_t> redone = screenshot("redone.png", width, height);
    ASSERT_EQ(redone.size(), before.size());
    EXPECT_GT(DifferentPixels(flipped, before), 640) << "the flip shows";
    EXPECT_EQ(DifferentPixels(undone, before), 0);
    EXPECT_EQ(DifferentPixels(redone, flipped), 0);
}

}  // namespace
}  // namespace e2e
