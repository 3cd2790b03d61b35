// Ctrl+Z in the real window under a virtual X server: a sign flip over the
// view turns the silent buffer into a line at the top of the waveform; Ctrl+Z
// brings the silence back, Ctrl+Y the flip.
#include "tests/e2e/editor_fixture.h"
#include "tests/tools_needed.h"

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

using UndoWindow = EditorTest;

TEST_F(UndoWindow, CtrlZTakesBackAnEffectAndCtrlYRedoesIt)
{
    SONDAX_NEED_TOOLS("xvfb-run", "xdotool", "import");
    // The pointer rests at the same place for every picture.
    const std::string rest = "mousemove --window $id 600 240";
    ASSERT_TRUE(drive("'" + executable() + "' --scale 1 >stdout.txt 2>stderr.txt & pid=$!\n"
                      "id=$(timeout 20 xdotool search --sync --name '^SONDAX$' | head -n 1)\n"
                      "sleep 1\n"
                      "xdotool windowfocus --sync $id " + rest + "\n"
                      "sleep 0.5\n"
                      "import -window $id before.png\n"
                      "xdotool key --window $id c sleep 0.5 mousemove --window $id 310 136 sleep 0.2 click 1\n"
                      "xdotool sleep 0.3 mousemove --window $id 320 180 sleep 0.2 key --window $id Return\n"
                      "xdotool sleep 1 " + rest + "\n"
                      "sleep 0.5\n"
                      "import -window $id flipped.png\n"
                      "xdotool key --window $id ctrl+z\n"
                      "sleep 1\n"
                      "import -window $id undone.png\n"
                      "xdotool key --window $id ctrl+y\n"
                      "sleep 1\n"
                      "import -window $id redone.png\n"
                      "xdotool key --window $id shift+q\n"
                      "wait $pid\n"
                      "echo $? >code.txt\n"))
        << read("stderr.txt");
    EXPECT_EQ(read("code.txt"), "0\n") << read("stderr.txt");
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
