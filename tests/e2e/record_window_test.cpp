// Recording in the window host under a virtual X server: an area marked
// with the mouse, Tab starts a DMA recording into it from SDL's capture device (the disk driver reads a tone from a
// file), the screen shows the recording scope, and the left Ctrl key stops
// it so that the next key quits the editor.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/e2e/editor_window.h"
#include "tests/e2e/record_fixture.h"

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

// The scope below the view: the panel cleared black, white dots, one a
// column (how they spread over the rows is the capture device's matter).
bool ShowsTheScope(const Picture& p)
{
    if (p.width != 640 || p.height != 480) return false;
    int black = 0;
    std::vector<bool> columns(640);
    for (int y = 256; y < 479; ++y) {
        for (int x = 0; x < 640; ++x) {
            black += p.at(x, y) == 0;
            if (p.at(x, y) == 0xFFFFFF) columns[x] = true;
        }
    }
    return black > 223 * 640 * 9 / 10 && std::count(columns.begin(), columns.end(), true) > 600;
}

using RecordWindow = InWindow<RecordRun>;

// An area marked with the mouse, Tab, the scope; the left Ctrl key held
// until the recording stops, then Q.
TEST_F(RecordWindow, WindowHostRecordsWithTabAndStopsOnLeftCtrl)
{
    configure({.edit_bytes = 2000000});
    write("tone.raw", tone_raw(440, 30));
    ASSERT_TRUE(start("exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw SDL_DISKAUDIOFILEIN=tone.raw '"
                      + executable() + "' --scale 1 >editor.out 2>editor.err"));
    window.move(20, 100);
    ASSERT_TRUE(window.answered());
    window.press();
    window.move(600, 100);
    ASSERT_TRUE(window.answered());
    window.release();
    ASSERT_TRUE(window.settled());
    window.key("Tab");
    ASSERT_TRUE(window.seen("recording.png", ShowsTheScope));
    window.key_down("Control_L");
    ASSERT_TRUE(window.settled()) << "the scope stands still once the recording stops";
    window.key_up("Control_L");
    window.key("shift+q");
    ASSERT_EQ(window.wait(), 0) << read("editor.err");
    EXPECT_TRUE(ends_with(read("editor.out"), Farewell)) << read("editor.out");
    const Picture shot = Picture::read(folder / "recording.png");
    EXPECT_TRUE(ShowsTheScope(shot));
}

}  // namespace
}  // namespace e2e
