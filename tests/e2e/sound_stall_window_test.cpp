// DMA playback in the window host while the editor's thread is held still:
// ten holds of 200 ms in one playback, with SDL's disk driver capturing what
// the audio device plays. The area is played twice; in the second pass the
// DMA block already holds its bytes from the first, so whatever the editor
// manages to refill, the card has the right bytes to take. It keeps taking
// them at its rate through every hold (the audio device's thread moves
// them), no sample reaches the device late and the heard sound has no gap.
// The program's threads carry their names. Processor playback keeps its
// spacing through short holds.
#include <algorithm>

#include "tests/e2e/editor_window.h"
#include "tests/e2e/file_dialog_steps.h"
#include "tests/e2e/heard_sound.h"
#include "tests/e2e/record_fixture.h"
#include "tests/held_up.h"

namespace e2e {
namespace {

constexpr uint32_t RateHz = 10000;      // time constant 156: 100 us a byte
constexpr uint32_t SoundBytes = 60000;  // 6 s, inside one 64000-byte DMA block
constexpr int Holds = 10;
constexpr int HoldMs = 200;
constexpr int DeviceRateHz = 44100;               // what the playback device asks for
constexpr int WindowFrames = DeviceRateHz / 200;  // 5 ms of heard sound
constexpr int LongestQuietWindows = 6;            // 30 ms: a device buffer held now and then, never a hold

// From the view's first column to column 600: 5.6 s of the loaded sound.
const std::string MarkSound = "move 0 100\ndown left\nmove 600 100\nup left\ndump area.txt\n";

class SoundStallWindow : public InWindow<RecordRun> {
protected:
    // Loads the ramp, marks it and plays it with `transfer`; `play_steps`
    // start the playback, then the editor's thread is held `hold_ms` ten
    // times, 300 ms apart, and the run ends `tail_ms` later.
    void play_with_holds(const char* transfer, const std::string& play_steps, int hold_ms, int tail_ms)
    {
        configure({.edit_bytes = 64000, .output_transfer = transfer, .sample_rate = RateHz});
        write_wav("RAMP.WAV", ramp_samples(RateHz, SoundBytes / RateHz), RateHz, 1);
        std::string script = LoadSteps(folder, "RAMP.WAV") + MarkSound + play_steps;
        for (int i = 0; i < Holds; ++i) script += "wait 300\nhold " + std::to_string(hold_ms) + "\n";
        write("play.txt", script + "wait " + std::to_string(tail_ms) + "\n");
        // The threads' names once the editor's thread has started.
        window.start("exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=heard.raw '" + executable()
                     + "' --scale 1 --script play.txt --audio-trace trace.txt --audio-stats --audio-in silence"
                       " >editor.out 2>editor.err");
        poll_until([&] {
            return (threads = window.thread_names()).find("editor\n") != std::string::npos || !window.running();
        });
        ASSERT_EQ(window.wait(), 0) << read("editor.err");
    }

    std::string threads;
};

TEST_F(SoundStallWindow, CardPlaysTheBlockThroughTenHoldsOfTheEditorsThread)
{
    play_with_holds("DMA", "key Enter &\nwait 6500\nkey Enter &\n", HoldMs, 2500);
    if (HasFatalFailure()) return;

    // In both passes the card moved every byte of the area at its rate; in
    // the second, whatever the editor refilled in time, they are the ramp as
    // loaded. (A slow editor may miss a refill in the first: the card then
    // takes what the block held before, as a real card does.)
    const Dump area = dump("area.txt");
    const uint32_t area_bytes = number(area, "Auss1") - number(area, "Auss0");
    ASSERT_GT(area_bytes, (Holds * 500 + 300) * RateHz / 1000) << "every hold falls inside the playback";
    ASSERT_LE(area_bytes, SoundBytes);
    const std::vector<TraceLine> lines = trace("trace.txt");
    ASSERT_EQ(lines.size(), 2 * area_bytes) << read("editor.err");
    for (size_t i = 1; i < lines.size(); ++i) {
        if (i == area_bytes) continue;  // between the passes
        ASSERT_EQ(lines[i].us - lines[i - 1].us, 100) << i;
        if (KeepsTime && i > area_bytes) {
            ASSERT_EQ(lines[i].value, (lines[i - 1].value + 1) % 251) << i;
        }
    }
    // top -H and a debugger tell the threads apart.
    EXPECT_NE(threads.find("editor\n"), std::string::npos) << threads;
    EXPECT_NE(threads.find("window\n"), std::string::npos) << threads;
    if (!KeepsTime) return;

    // None reached the audio device after its moment had been played, so
    // the latency stayed where it starts. (Resyncs are the audio thread's
    // own delays on a crowded host, which no hold of the editor causes.)
    const std::string stats = read("editor.err");
    EXPECT_NE(stats.find("device: 0 late, "), std::string::npos) << stats;
    EXPECT_NE(stats.find(", latency 25 ms"), std::string::npos) << stats;

    // The heard ramp of the second pass (after half a second of quiet) goes
    // on through every hold: no stretch stands still for longer than a
    // device buffer.
    const std::vector<bool> quiet = quiet_windows(heard_left(read("heard.raw")), WindowFrames);
    const auto between = std::search_n(std::find(quiet.begin(), quiet.end(), false), quiet.end(), 100, true);
    const auto first = std::find(between, quiet.end(), false);
    const auto playing = static_cast<ptrdiff_t>(area_bytes / 50) - 2;  // 5 ms windows of the pass, less the ends
    ASSERT_GE(quiet.end() - first, playing) << "the second pass was not heard";
    int run = 0, longest = 0;
    for (auto it = first; it != first + playing; ++it) longest = std::max(longest, run = *it ? run + 1 : 0);
    EXPECT_LE(longest, LongestQuietWindows);
}

// Processor playback (the DSP's direct output, paced by the timer) while
// the editor's thread is held ten times, each hold shorter than the
// playback's lead over the speaker: the editor's time stands still through
// each, so no hold comes between two samples the card receives, and none
// reaches the audio device after its moment.
TEST_F(SoundStallWindow, ProcessorPlaybackKeepsItsSpacingThroughHoldsOfTheEditorsThread)
{
    constexpr int ShortHoldMs = 5;
    // A hold shows as a gap of its length unless the editor's time stood
    // still through it. (A busy host that holds the thread up beyond the
    // longest lag leaves gaps of its own, of any length; one may chance to
    // match. A run in which the host does so more often than the test holds
    // leaves nothing to see, and is run again.)
    std::vector<TraceLine> lines;
    int hold_gaps = 0;
    ASSERT_TRUE(held_up::RunNotHeldUp([&]() -> std::string {
        play_with_holds("CPU", "key Enter &\n", ShortHoldMs, 3000);
        lines = trace("trace.txt");
        hold_gaps = 0;
        int gaps = 0;
        for (size_t i = 1; i < lines.size(); ++i) {
            const int64_t spacing = lines[i].us - lines[i - 1].us;
            hold_gaps += spacing >= ShortHoldMs * 1000 && spacing < ShortHoldMs * 1000 + 400;
            gaps += spacing > 1000;
        }
        if (!KeepsTime || gaps - hold_gaps <= Holds) return "";
        return "the host held the editor's thread up " + std::to_string(gaps) + " times itself";
    }));
    if (HasFatalFailure()) return;

    const Dump area = dump("area.txt");
    const uint32_t area_bytes = number(area, "Auss1") - number(area, "Auss0");
    ASSERT_GT(area_bytes, (Holds * 300 + 300) * RateHz / 1000) << "every hold falls inside the playback";
    ASSERT_EQ(lines.size(), area_bytes) << read("editor.err");
    for (size_t i = 1; i < lines.size(); ++i) ASSERT_EQ(lines[i].value, (lines[i - 1].value + 1) % 251) << i;
    if (!KeepsTime) return;
    EXPECT_LE(hold_gaps, Holds / 5);
    const std::string stats = read("editor.err");
    EXPECT_NE(stats.find("device: 0 late, "), std::string::npos) << stats;
    EXPECT_NE(stats.find(", latency 25 ms"), std::string::npos) << stats;
}

}  // namespace
}  // namespace e2e
