// The editor's main loop through the real executable, headless: quitting,
// the sample-rate keys and buttons, the toggles, the zoom keys and the mixer
// sliders, checked in state dumps.
#include "tests/e2e/editor_fixture.h"

namespace e2e {
namespace {

using MainLoopRun = EditorTest;

// Lowercase q must leave every dumped value as it was, and uppercase Q must end the run before the
// last dump, yet with exit code 0 and the farewell.
TEST_F(MainLoopRun, UpperCaseQQuitsAtOnceAndLowerCaseDoesNothing)
{
    const Outcome o = run_script("dump start.txt\n"
                                 "key q\n"
                                 "dump after-q.txt\n"
                                 "key Q\n"
                                 "dump never.txt\n");
    EXPECT_EQ(o.code, 0);
    EXPECT_TRUE(ends_with(o.out, Farewell)) << o.out;
    EXPECT_EQ(read("after-q.txt"), read("start.txt"));
    EXPECT_FALSE(exists("never.txt"));
}

// A script with nothing after its sync still leaves through the farewell with exit code 0, so
// running out of commands counts as a normal quit.
TEST_F(MainLoopRun, EndOfScriptEndsTheEditorThroughQuitPrg)
{
    const Outcome o = run_script("sync\n");
    EXPECT_EQ(o.code, 0);
    EXPECT_TRUE(ends_with(o.out, Farewell)) << o.out;
}

// Pressing at (60, 420) does not quit while the button is held: held.txt is written, and only the
// release ends the run before never.txt.
TEST_F(MainLoopRun, QuitButtonQuitsAfterTheRelease)
{
    const Outcome o = run_script("move 60 420\n"
                                 "down left\n"
                                 "dump held.txt\n"
                                 "up left\n"
                                 "dump never.txt\n");
    EXPECT_EQ(o.code, 0);
    EXPECT_TRUE(exists("held.txt"));
    EXPECT_FALSE(exists("never.txt"));
    EXPECT_TRUE(ends_with(o.out, Farewell)) << o.out;
}

// One run: the SampleRate= written to SONDAX.INI, the script, and the PlaySpeed expected in each
// numbered dump, in order.
struct RateRun {
    const char* name;
    const char* sample_rate;
    const char* script;
    std::vector<const char*> rates;  // PlaySpeed in dump 1, 2, ...
};

TEST_F(MainLoopRun, SampleRateKeysAndButtons)
{
    // As traced here, Left adds 100, Right takes 100, and ctrl steps by 1000, all kept within
    // 2000..100000 (2050 then Right gives 2000). From 12000 the button at (300, 330) adds 100 or,
    // with the right button, 1000, but from 100000 it gives 45000. Home gives 12000.
    const RateRun runs[] = {
        {"down to the minimum",
         "2050",
         "key Right\ndump 1\nkey Left\ndump 2\nkey ctrl+Right\ndump 3\nkey ctrl+Left\ndump 4\n",
         {"2000", "2100", "2000", "3000"}},
        {"up to the maximum",
         "99950",
         "key Left\ndump 1\nkey ctrl+Left\ndump 2\nclick 300 330\ndump 3\nclick 300 330\ndump 4\nkey Home\ndump 5\n",
         {"100000", "100000", "45000", "45000", "12000"}},
        // A rate above the highest, from the settings file: either step brings it down to the highest.
        {"down from above the maximum",
         "200000",
         "key Right\ndump 1\nkey Left\ndump 2\nkey ctrl+Right\ndump 3\n",
         {"100000", "100000", "99000"}},
        {"buttons",
         "12000",
         "click 300 330\ndump 1\nclick 300 330 right\ndump 2\nclick 400 330\ndump 3\nclick 400 330 middle\ndump 4\n",
         {"12100", "13100", "13000", "12000"}},
    };
    // Every run rewrites SONDAX.INI and reuses the dump names 1, 2, ..., so each run's dumps are
    // read before the next run overwrites them.
    for (const RateRun& r : runs) {
        SCOPED_TRACE(r.name);
        write("SONDAX.INI", SoundBlasterIni + "SampleRate=" + r.sample_rate + "\n");
        ASSERT_EQ(run_script(r.script).code, 0);
        for (size_t i = 0; i < r.rates.size(); ++i) {
            EXPECT_EQ(dump(std::to_string(i + 1))["PlaySpeed"], r.rates[i]) << "dump " << i + 1;
        }
    }
}

TEST_F(MainLoopRun, ToggleKeys)
{
    // s and F5, each pressed twice, bring Stereo and Repeat back to 0. b sets Sek and B clears it
    // again. After d and D, DispCurrent is 0 and FullOszi is 1.
    ASSERT_EQ(run_script("key s\nkey d\nkey D\nkey b\nkey F5\ndump 1\nkey s\nkey B\nkey F5\ndump 2\n").code, 0);
    Dump on = dump("1");
    EXPECT_EQ(on["Stereo"], "1");
    EXPECT_EQ(on["DispCurrent"], "0");
    EXPECT_EQ(on["FullOszi"], "1");
    EXPECT_EQ(on["Sek"], "1");
    EXPECT_EQ(on["Repeat"], "1");
    Dump off = dump("2");
    EXPECT_EQ(off["Stereo"], "0");
    EXPECT_EQ(off["Sek"], "0");
    EXPECT_EQ(off["Repeat"], "0");
    EXPECT_EQ(off["DispCurrent"], "0");
}

TEST_F(MainLoopRun, FullViewKeysResetTheZoomStack)
{
    // Two y presses push ZoomNr to 2. X and ctrl+x both drop it to 0 but give level 0 different
    // spans: 0,0 for X and 0,1000000 for ctrl+x.
    ASSERT_EQ(run_script("key y\nkey y\ndump 1\nkey X\ndump 2\nkey y\nkey ctrl+x\ndump 3\n").code, 0);
    EXPECT_EQ(dump("1")["ZoomNr"], "2");
    Dump x = dump("2");
    EXPECT_EQ(x["ZoomNr"], "0");
    EXPECT_EQ(x["Zoom[0]"], "0,0");  // VOClast: nothing recorded or loaded
    Dump ctrl_x = dump("3");
    EXPECT_EQ(ctrl_x["ZoomNr"], "0");
    EXPECT_EQ(ctrl_x["Zoom[0]"], "0,1000000");
}

TEST_F(MainLoopRun, ZoomAndScrollEdges)
{
    // The 50 further y presses stop at level 50, not 51, and its span is again 10,652; one x then
    // pops a single level to 49.
    std::string script = "key y\ndump 1\nclick 200 280\ndump 2\nclick 480 280\ndump 3\n";
    for (int i = 0; i < 50; ++i) script += "key y\n";
    script += "dump 4\nkey x\ndump 5\n";
    ASSERT_EQ(run_script(script).code, 0);
    Dump in = dump("1");  // the marked area 10..100 widened to 642 bytes
    EXPECT_EQ(in["ZoomNr"], "1");
    EXPECT_EQ(in["Zoom[1]"], "10,652");
    EXPECT_EQ(in["Auss1"], "652");
    EXPECT_EQ(dump("2")["Zoom[1]"], "0,640");   // scroll left past 0: [0, d * 20)
    EXPECT_EQ(dump("3")["Zoom[1]"], "32,672");  // scroll right by 640 / 20
    Dump deepest = dump("4");
    EXPECT_EQ(deepest["ZoomNr"], "50");
    EXPECT_EQ(deepest["Zoom[50]"], "10,652");
    EXPECT_EQ(dump("5")["ZoomNr"], "49");
}

TEST_F(MainLoopRun, QuickClickMarksOneColumn)
{
    // Level 0 is 1,000,000 bytes: 1562 a column.
    ASSERT_EQ(run_script("click 100 100\ndump 1\nclick 200 50 right\ndump 2\n").code, 0);
    // At 1562 bytes a column, a click at x = 100 starts at 100 * 1562 = 156200 and ends one column
    // later at 157762. The right click at x = 200 moves the end to 312400.
    Dump one = dump("1");
    EXPECT_EQ(one["Auss0"], "156200");
    EXPECT_EQ(one["Auss1"], "157762");
    EXPECT_EQ(one["WhatsMarked"], "1");
    Dump end = dump("2");  // right of the middle: the end moves
    EXPECT_EQ(end["Auss0"], "156200");
    EXPECT_EQ(end["Auss1"], "312400");
}

TEST_F(MainLoopRun, StoredMarksStoreRecallAndEnterSliderMode)
{
    // Right clicks at x = 30 and x = 453 store the one-column mark into slots 0 and 11. A new
    // click at x = 300 replaces it, and a left click on slot 0 brings 156200..157762 back.
    ASSERT_EQ(run_script("click 100 100\nclick 30 470 right\nclick 453 470 right\n"
                         "click 300 100\nclick 30 470\ndump 1\n")
                  .code,
              0);
    Dump d = dump("1");
    EXPECT_EQ(d["Auss[0]"], "156200,157762");
    EXPECT_EQ(d["Auss[11]"], "156200,157762");
    EXPECT_EQ(d["Auss0"], "156200");  // recalled from slot 0
    EXPECT_EQ(d["Auss1"], "157762");
    EXPECT_EQ(d["MasterVOLl"], "2");  // slot 11's press ended on the master slider
    EXPECT_EQ(d["hw.mixer[0x32]"], "47");
}

TEST_F(MainLoopRun, SliderDragsWriteTheMixer)
{
    ASSERT_EQ(run_script("move 470 476\ndown left\nmove 470 380\nup left\ndump 1\n"
                         "move 500 400\ndown right\nmove 500 450\nup right\ndump 2\n"
                         "move 560 476\ndown left\nmove 560 390\nup left\ndump 3\n"
                         "click 600 400\nclick 615 374\ndump 4\n")
                  .code,
              0);
    Dump left = dump("1");
    EXPECT_EQ(left["MasterVOLl"], "14");
    EXPECT_EQ(left["MasterVOLr"], "15");
    // The register holds left in its high nibble and right in its low: 14 * 16 + 15 = 239.
    EXPECT_EQ(left["hw.mixer[0x32]"], "239");
    Dump both = dump("2");
    EXPECT_EQ(both["MasterVOLl"], "4");
    EXPECT_EQ(both["MasterVOLr"], "4");
    // The right-button drag sets both channels to 4, so the register reads 4 * 16 + 4 = 68.
    EXPECT_EQ(both["hw.mixer[0x32]"], "68");
    Dump voice = dump("3");
    EXPECT_EQ(voice["VOCVOLl"], "13");
    // 223 is 13 * 16 + 15: VOCVOLl in the high nibble, with the low nibble at 15.
    EXPECT_EQ(voice["hw.mixer[0x04]"], "223");
    Dump mono = dump("4");
    EXPECT_EQ(mono["hw.mixer[0x08]"], "204");
    EXPECT_EQ(mono["hw.mixer[0x0A]"], "7");
}

}  // namespace
}  // namespace e2e
