// Playing in the window host under a virtual X server, with SDL's dummy
// audio driver: a DMA pass keeps the card's timing in real time, and the
// window's Scroll Lock key (also the key left of 1) reaches a pass while it
// plays.
#include <sstream>

#include "tests/e2e/editor_fixture.h"
#include "tests/tools_needed.h"

namespace e2e {
namespace {

class PlaybackWindow : public EditorTest {
protected:
    void SetUp() override
    {
        SONDAX_NEED_TOOLS("xvfb-run", "xdotool");
        EditorTest::SetUp();
    }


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
    ASSERT_TRUE(drive("'" + executable() +
                      "' --scale 1 --script play.txt --audio-trace trace.txt --audio-stats >stdout.txt 2>stderr.txt\n"))
        << read("stderr.txt");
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
    ASSERT_TRUE(drive("'" + executable() + "' --scale 1 --script play.txt >stdout.txt 2>stderr.txt & pid=$!\n"
                      "id=$(timeout 20 xdotool search --sync --name '^SONDAX$' | head -n 1)\n"
                      "sleep 2\n"
                      "xdotool windowfocus --sync $id key --window $id grave\n"
                      "wait $pid\n"))
        << read("stderr.txt");
    Dump after = dump("after.txt");
    ASSERT_FALSE(after.empty()) << read("stderr.txt");
    // Switched on once: the pass took the opening mark and waits for the closing one.
    EXPECT_NE(after["Aussx0"], "none");
    EXPECT_EQ(after["Aussx1"], "none");
    EXPECT_EQ(after["ScrLock"], "1");
}

}  // namespace
}  // namespace e2e
