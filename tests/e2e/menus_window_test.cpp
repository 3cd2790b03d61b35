// The Effects menu in the real window under a virtual X server: a click on
// its panel button opens it, Esc closes it, and the window shows what it
// showed before.
#include "tests/e2e/editor_fixture.h"
#include "tests/tools_needed.h"

namespace e2e {
namespace {

using MenuWindow = EditorTest;

TEST_F(MenuWindow, ClickOpensTheEffectsMenuAndEscClosesIt)
{
    SONDAX_NEED_TOOLS("xvfb-run", "xdotool", "import");
    // The pointer rests at the same place for the pictures before and after.
    write("drive.sh",
          "'" + executable() + "' --scale 1 >stdout.txt 2>stderr.txt & pid=$!\n"
          "id=$(timeout 20 xdotool search --sync --name '^SONDAX$' | head -n 1)\n"
          "sleep 1\n"
          "xdotool windowfocus --sync $id mousemove --window $id 600 20\n"
          "sleep 0.5\n"
          "import -window $id before.png\n"
          "xdotool mousemove --window $id 170 330 sleep 0.2 click 1\n"
          "sleep 0.5\n"
          "import -window $id open.png\n"
          "xdotool key --window $id Escape sleep 0.3 mousemove --window $id 600 20\n"
          "sleep 0.5\n"
          "import -window $id after.png\n"
          "xdotool key --window $id shift+q\n"
          "wait $pid\n"
          "echo $? >code.txt\n");
    const int status = std::system(("cd '" + folder.string() + "' && " + WindowEnvironment + " timeout 60 " +
                                    xvfb_run() + " sh drive.sh")
                                       .c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read("stderr.txt");
    EXPECT_EQ(read("code.txt"), "0\n") << read("stderr.txt");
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
