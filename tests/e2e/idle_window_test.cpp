// The window host after a long rest: the editor loads a ramp and then waits
// three seconds with nothing to do (the audio device rests, the capture
// device, asked nothing, closes), then plays the ramp by DMA through SDL's
// disk driver. Every byte moves at the card's rate, none reaches the device
// after its moment was played, the latency stays where it starts, and the
// heard ramp follows the quiet without a gap.
#include <algorithm>

#include "tests/e2e/editor_window.h"
#include "tests/e2e/file_dialog_steps.h"
#include "tests/e2e/heard_sound.h"
#include "tests/e2e/record_fixture.h"

namespace e2e {
namespace {

constexpr uint32_t RateHz = 10000;  // time constant 156: 100 us a byte
constexpr uint32_t SoundSeconds = 2;
constexpr int RestMs = 3000;
constexpr int DeviceRateHz = 44100;               // what the playback device asks for
constexpr int WindowFrames = DeviceRateHz / 200;  // 5 ms of heard sound
constexpr int LongestQuietWindows = 6;            // 30 ms: a device buffer held now and then
constexpr size_t InputBytes = 44100 * 2;          // a second of unsigned 8-bit stereo silence

// From the view's first column to column 600.
const std::string MarkSound = "move 0 100\ndown left\nmove 600 100\nup left\ndump area.txt\n";

using IdleWindow = InWindow<RecordRun>;

TEST_F(IdleWindow, DmaPassAfterALongRestIsHeardAtTheUsualLatency)
{
    configure({.edit_bytes = 64000, .output_transfer = "DMA", .sample_rate = RateHz});
    write_wav("RAMP.WAV", ramp_samples(RateHz, SoundSeconds), RateHz, 1);
    write("in.raw", std::string(InputBytes, static_cast<char>(128)));
    write("play.txt",
          LoadSteps(folder, "RAMP.WAV") + MarkSound + "wait " + std::to_string(RestMs) + "\nkey Enter &\nwait "
              + std::to_string(SoundSeconds * 1000 + 1000) + "\n");
    // Whether the capture device's thread was gone at some moment while the
    // editor's thread ran.
    window.start("exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=heard.raw SDL_DISKAUDIOFILEIN=in.raw '" + executable()
                 + "' --scale 1 --script play.txt --audio-trace trace.txt --audio-stats >editor.out 2>editor.err");
    bool closed = false;
    poll_until([&] {
        const std::string names = window.thread_names();
        closed
            = closed || (names.find("editor\n") != std::string::npos && names.find("SDLAudioC") == std::string::npos);
        return !window.running();
    });
    ASSERT_EQ(window.wait(), 0) << read("editor.err");
    EXPECT_TRUE(closed) << "the capture device stayed open through the rest";

    // The card moved every byte of the area at its rate.
    const Dump area = dump("area.txt");
    const uint32_t area_bytes = number(area, "Auss1") - number(area, "Auss0");
    ASSERT_GT(area_bytes, RateHz);
    const std::vector<TraceLine> lines = trace("trace.txt");
    ASSERT_EQ(lines.size(), area_bytes) << read("editor.err");
    for (size_t i = 1; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].us - lines[i - 1].us, 100) << i;
        if (KeepsTime) {
            ASSERT_EQ(lines[i].value, (lines[i - 1].value + 1) % 251) << i;
        }
    }
    if (!KeepsTime) return;

    // The first sample after the rest was in time for its moment, and so
    // was every other: the latency never had to grow.
    const std::string stats = read("editor.err");
    EXPECT_NE(stats.find("device: 0 late, "), std::string::npos) << stats;
    EXPECT_NE(stats.find(", latency 25 ms"), std::string::npos) << stats;

    // Quiet through the rest, then the ramp without a gap.
    const std::vector<bool> quiet = quiet_windows(heard_left(read("heard.raw")), WindowFrames);
    const auto first = std::find(quiet.begin(), quiet.end(), false);
    ASSERT_GE(first - quiet.begin(), RestMs / 5 / 2) << "sound before the playback";
    const auto playing = static_cast<ptrdiff_t>(area_bytes / 50) - 2;  // 5 ms windows of the pass, less the ends
    ASSERT_GE(quiet.end() - first, playing) << "the pass was not heard";
    int run = 0, longest = 0;
    for (auto it = first; it != first + playing; ++it) longest = std::max(longest, run = *it ? run + 1 : 0);
    EXPECT_LE(longest, LongestQuietWindows);
}

}  // namespace
}  // namespace e2e
