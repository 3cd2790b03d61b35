// Recording in the window host under a virtual X server: an area marked
// with the mouse, Tab starts a DMA recording into it from SDL's capture device (the disk driver reads a tone from a
// file), the screen shows the recording scope, and the left Ctrl key stops
// it so that the next key quits the editor.
#include <cmath>

#include "tests/e2e/record_fixture.h"
#include "tests/tools_needed.h"

namespace e2e {
namespace {

constexpr int CaptureRateHz = 44100;  // what the capture device asks for; any rate shows a wave

// An unsigned 8-bit stereo sine from 10 to 190, as SDL's disk driver hands
// it over: the scope below the view shows samples above 223 in rows past
// the visible screen.
std::string tone_raw(double hz, int seconds)
{
    std::string raw;
    for (int i = 0; i < CaptureRateHz * seconds; ++i) {
        const auto v = static_cast<char>(std::lround(100 + 90 * std::sin(2 * M_PI * hz * i / CaptureRateHz)));
        raw += v;
        raw += v;
    }
    return raw;
}

// Started inside xvfb-run: runs the editor, types into its window as a user
// would and records the editor's exit code (99: still running after Q).
const char* const DriveScript = R"(#!/bin/sh
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw SDL_DISKAUDIOFILEIN=tone.raw \
  "$1" --scale 1 >editor.out 2>editor.err &
pid=$!
id=$(timeout 30 xdotool search --sync --all --pid $pid --name '^SONDAX$' | head -n 1)
if [ -z "$id" ]; then kill $pid; echo 98 >code.txt; exit 0; fi
sleep 2
timeout 10 xdotool windowfocus --sync "$id"
xdotool mousemove --window "$id" 20 100 mousedown 1 sleep 0.5 mousemove --window "$id" 600 100 sleep 0.5 mouseup 1
sleep 1
xdotool key --window "$id" Tab
sleep 2
import -window "$id" recording.png
xdotool keydown --window "$id" Control_L
sleep 1
xdotool keyup --window "$id" Control_L
sleep 1
xdotool key --window "$id" shift+q
for i in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
if kill -0 $pid 2>/dev/null; then kill $pid; wait $pid; echo 99 >code.txt; else wait $pid; echo $? >code.txt; fi
)";

TEST_F(RecordRun, WindowHostRecordsWithTabAndStopsOnLeftCtrl)
{
    SONDAX_NEED_TOOLS("xvfb-run", "xdotool", "import");
    configure({.edit_bytes = 2000000});
    write("tone.raw", tone_raw(440, 30));
    write("drive.sh", DriveScript);
    const Outcome o = run("", "timeout 120 " + xvfb_run() + " sh drive.sh");
    ASSERT_EQ(read("code.txt"), "0\n") << read("editor.err") << o.err;
    EXPECT_TRUE(ends_with(read("editor.out"), Farewell)) << read("editor.out");
    int width = 0, height = 0;
    const std::vector<uint32_t> shot = screenshot("recording.png", width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    // Below the view the panel is cleared for the scope: white dots, one a
    // column (how they spread over the rows is the capture device's matter).
    int black = 0;
    std::vector<bool> columns(640);
    for (int y = 256; y < 479; ++y) {
        for (int x = 0; x < 640; ++x) {
            const uint32_t p = shot[y * 640 + x];
            black += p == 0;
            if (p == 0xFFFFFF) columns[x] = true;
        }
    }
    EXPECT_GT(black, 223 * 640 * 9 / 10);
    EXPECT_GT(std::count(columns.begin(), columns.end(), true), 600);
}

}  // namespace
}  // namespace e2e
