// Playing in the window host under a virtual X server, with SDL's dummy
// audio driver: a DMA pass keeps the card's timing in real time, and the
// window's Scroll Lock key (also the key left of 1) reaches a pass while it
// plays.
#include <sstream>

#include "tests/e2e/editor_window.h"

namespace e2e {
namespace {

class PlaybackWindow : public EditorWindowTest {
protected:
    std::vector<int64_t> trace_times() const
    {
        std::vector<int64_t> times;
        std::istringstream in(read("trace.txt"));
        int64_t us;
        char channel;
        int value;
        while (in >> us >> channel >> value) times.push_back(us);
        return times;
    }
};

TEST_F(PlaybackWindow, DmaPassKeepsTheCardsTimeThroughSdl)
{
    // The area [99968, 112464), 12496 bytes at 12000 Hz: one DMA block.
    write("play.txt", "move 64 100\ndown left\nmove 72 100\nup left\nkey Enter &\nwait 2500\n");
    ASSERT_EQ(window.run(editor("--script play.txt --audio-trace trace.txt --audio-stats")), 0) << read("stderr.txt");
    const std::vector<int64_t> times = trace_times();
    ASSERT_EQ(times.size(), 12496u) << "every byte of the area; " << read("stderr.txt");
    for (size_t i = 1; i < times.size(); ++i) ASSERT_EQ(times[i] - times[i - 1], 83) << i;
    const std::string stats = read("stderr.txt");
    EXPECT_NE(stats.find("audio: " + std::to_string(times.size()) + " samples; device: "), std::string::npos) << stats;
    EXPECT_TRUE(ends_with(read("stdout.txt"), Farewell));
}

TEST_F(PlaybackWindow, ScrollLockKeyReachesAProcessorPass)
{
    write("SONDAX.INI", SoundBlasterIni + "OutputTransfer=CPU\n");
    // About 3.4 seconds of sound; the key goes down in the middle.
    write("play.txt", "move 64 100\ndown left\nmove 90 100\nup left\nkey Enter &\nwait 4500\ndump after.txt\n");
    // The key goes once the card's trace shows the pass playing.
    window.start(editor("--script play.txt --audio-trace trace.txt"));
    ASSERT_TRUE(window.find_window());
    ASSERT_TRUE(poll_until([&] { return !read("trace.txt").empty(); })) << "the pass never played";
    window.key("grave");
    ASSERT_EQ(window.wait(), 0) << read("stderr.txt");
    Dump after = dump("after.txt");
    ASSERT_FALSE(after.empty()) << read("stderr.txt");
    // Switched on once: the pass took the opening mark and waits for the closing one.
    EXPECT_NE(after["Aussx0"], "none");
    EXPECT_EQ(after["Aussx1"], "none");
    EXPECT_EQ(after["ScrLock"], "1");
}

}  // namespace
}  // namespace e2e
