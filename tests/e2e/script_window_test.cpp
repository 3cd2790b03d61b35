// A script in the window host under a virtual X server: steps that get no
// visible reaction (left Ctrl pressed and released while the editor waits)
// sync after a short quiet while of machine time, so the script runs
// through in seconds, not after hundreds of the resting editor's polls.
#include <chrono>

#include "tests/e2e/editor_window.h"

namespace e2e {
namespace {

using WindowScript = EditorWindowTest;

TEST_F(WindowScript, StepsWithoutAReactionSyncWithinSeconds)
{
    write("quiet.txt", "ctrl down\nctrl up\nkey Q\n");
    // The limit ends a run that waits far longer than its few quiet seconds.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(window.run(editor("--script quiet.txt"), Seconds(20)), 0) << "still syncing after 20 s\n"
                                                                        << read("stderr.txt");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("seconds", std::to_string(seconds));
    EXPECT_TRUE(ends_with(read("stdout.txt"), Farewell)) << read("stdout.txt");
}

}  // namespace
}  // namespace e2e
