// A script in the window host under a virtual X server: steps that get no
// visible reaction (left Ctrl pressed and released while the editor waits)
// sync after a short quiet while of machine time, so the script runs
// through in seconds, not after hundreds of the resting editor's polls.
#include <chrono>

#include "tests/e2e/editor_fixture.h"
#include "tests/tools_needed.h"

namespace e2e {
namespace {

using WindowScript = EditorTest;

TEST_F(WindowScript, StepsWithoutAReactionSyncWithinSeconds)
{
    SONDAX_NEED_TOOLS("xvfb-run");
    write("quiet.txt", "ctrl down\nctrl up\nkey Q\n");
    // The editor is started once the X server runs; the limit ends a run
    // that waits far longer than its few quiet seconds.
    write("drive.sh", "timeout 20 '" + executable() + "' --scale 1 --script quiet.txt >stdout.txt 2>stderr.txt\n"
                      "echo $? >code.txt\n");
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(("cd '" + folder.string() + "' && " + WindowEnvironment + " timeout 60 " +
                                    xvfb_run() + " sh drive.sh")
                                       .c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("seconds", std::to_string(seconds));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read("stderr.txt");
    EXPECT_EQ(read("code.txt"), "0\n") << "124: still syncing after 20 s\n" << read("stderr.txt");
    EXPECT_TRUE(ends_with(read("stdout.txt"), Farewell)) << read("stdout.txt");
}

}  // namespace
}  // namespace e2e
