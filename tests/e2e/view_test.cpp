// The first screen of the real executable: the graphics start after the
// report, the waveform of the cleared buffer, the colour schemes, the
// missing panel picture.
#include "tests/e2e/editor_fixture.h"
#include "tests/e2e/screen_text.h"

namespace e2e {
namespace {

using FirstScreen = EditorTest;

constexpr uint32_t Black = 0x000000;
constexpr uint32_t LightGreen = 0x55FF55;  // colour 10, the trace

TEST_F(FirstScreen, ShowsTheClearedBufferWithThePanel)
{
    const Outcome o = run_script("screenshot first.png\ndump start.txt\n");
    ASSERT_EQ(o.code, 0) << o.err;
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = screenshot("first.png", width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    for (int x : {0, 1, 320, 639}) {
        EXPECT_EQ(pixels[128 * 640 + x], LightGreen) << x;  // silence: one pixel at row 128
        EXPECT_EQ(pixels[127 * 640 + x], Black) << x;
        EXPECT_EQ(pixels[129 * 640 + x], Black) << x;
    }
    Dump d = dump("start.txt");
    EXPECT_EQ(d["Auss0"], "10");
    EXPECT_EQ(d["Auss1"], "100");
    EXPECT_EQ(d["ZoomNr"], "0");
    EXPECT_EQ(d["Zoom[0]"], "0,1000000");
    EXPECT_EQ(d["hw.video"], "graphics");
    EXPECT_EQ(d["hw.refresh"], "1");
    EXPECT_EQ(d["hw.mouse"], "320,240,0,1");
    EXPECT_EQ(d["hw.mouse.range"], "0,0,639,479");
}

// The values stay inside the parameter box: the largest rate reads as an
// unsigned number, and with the time display a press in the waveform far
// right of the marked area (the length is negative until the area is
// marked) leaves the panel picture right of the box as it was.
TEST_F(FirstScreen, TheParameterBoxKeepsItsValuesInside)
{
    constexpr uint32_t White = 0xFFFFFF;
    write("SONDAX.INI", SoundBlasterIni + "SampleRate=4294967295\n");
    ASSERT_EQ(run_script("screenshot rate.png\n").code, 0);
    int width = 0, height = 0;
    EXPECT_EQ(ScreenText(screenshot("rate.png", width, height), 46, 24, 11, White), "4294967295 ");
    write("SONDAX.INI", SoundBlasterIni + "SampleRate=8000\nTimeDisplay=yes\n");
    ASSERT_EQ(run_script("screenshot before.png\nclick 600 100\ndump d.txt\nscreenshot after.png\n").code, 0);
    EXPECT_EQ(dump("d.txt")["Sek"], "1");
    const std::vector<uint32_t> before = screenshot("before.png", width, height);
    const std::vector<uint32_t> after = screenshot("after.png", width, height);
    ASSERT_EQ(before.size(), 640u * 480u);
    ASSERT_EQ(after.size(), before.size());
    for (int y = 360; y <= 452; ++y)
        for (int x = 465; x < 480; ++x) ASSERT_EQ(after[y * 640 + x], before[y * 640 + x]) << x << "," << y;
}

struct SchemeCase {
    const char* palette;
    const char* dac3;
    const char* dac57;
    const char* dac1;
    const char* dac59;
};

TEST_F(FirstScreen, ColourSchemes)
{
    const SchemeCase cases[] = {
        {"1", "0,42,42", "21,21,63", "0,0,42", "21,63,63"},
        {"7", "0,42,42", "21,21,63", "0,0,42", "21,63,63"},
        {"2", "10,35,63", "7,25,58", "0,0,47", "15,50,62"},
        {"3", "63,20,3", "48,15,10", "30,8,2", "56,0,5"},
    };
    for (const SchemeCase& c : cases) {
        SCOPED_TRACE(c.palette);
        write("SONDAX.INI", SoundBlasterIni + "Palette=" + c.palette + "\n");
        ASSERT_EQ(run_script("dump d\n").code, 0);
        Dump d = dump("d");
        EXPECT_EQ(d["hw.dac[2]"], "63,63,63");
        EXPECT_EQ(d["hw.dac[20]"], "63,63,63");
        EXPECT_EQ(d["hw.dac[3]"], c.dac3);
        EXPECT_EQ(d["hw.dac[57]"], c.dac57);
        EXPECT_EQ(d["hw.dac[1]"], c.dac1);
        EXPECT_EQ(d["hw.dac[59]"], c.dac59);
        EXPECT_EQ(d["hw.dac[58]"], "21,63,21");  // the trace colour is never changed
    }
}

TEST_F(FirstScreen, MissingPanelPictureEndsAfterTheReport)
{
    std::filesystem::remove(folder / "sondax.000");
    const Outcome o = run_script("dump never.txt\n");
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(ends_with(o.out, "FEHLER: SONDAX.000 kann nicht geladen werden !\n")) << o.out;
    EXPECT_NE(o.out.find("SoundBlaster Version 3.2 installiert.\n"), std::string::npos) << o.out;
    EXPECT_FALSE(exists("never.txt"));
}

}  // namespace
}  // namespace e2e
