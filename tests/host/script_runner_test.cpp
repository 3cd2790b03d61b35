// The runner's step semantics against a machine running a small fake
// program: a main loop that polls the mouse and the keyboard as the editor's
// does, records what it sees, and paints the screen on a key.
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <filesystem>

#include "host/host_failure.h"
#include "platform/keys.h"
#include "tests/host/host_fixture.h"

namespace host::test {
namespace {

// These are the exit codes of the fake program's two ways out. The quit handler is what ends a run
// once the script has no steps left, and 'Q' exits through exit. Tests tell which path ended the
// run from the returned code.
constexpr int QuitHandlerCode = 9;
constexpr int QuitKeyCode = 3;

class ScriptRunnerTest : public HostFixture {
protected:
    ScriptRunnerTest()
    {
        // Every run in these tests uses main_loop as the program, so results show up in seen, keys
        // and polls.
        hooks.program = [this] { main_loop(); };
    }

    // Polls the mouse, and the keyboard when no button is down: the shape of
    // the editor's main loop. 'Q' quits, 'w' paints the screen white, 'b'
    // keeps the program busy for 5 s without asking for input.
    void main_loop()
    {
        machine::Machine& m = machine();
        // The unary + turns the captureless lambda into a plain function pointer. Because it
        // throws ProgramExit with 9, a run that ends when the script runs out returns 9, not 3.
        m.set_quit_handler(+[] { throw platform::ProgramExit{QuitHandlerCode}; });
        m.bios_set_mode(0x12);
        m.mouse_reset();
        std::string last;
        for (;;) {
            ++polls;
            uint16_t x = 0, y = 0;
            const uint16_t buttons = m.mouse_state(x, y);
            // Bit 0 of byte 0x418 is read as Ctrl and bit 4 of byte 0x417 as Scroll Lock; these
            // are the ctrl= and scroll= values the flag-byte test expects.
            const std::string now = std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(buttons)
                + " ctrl=" + std::to_string(m.low_read8(0x418) & 1)
                + " scroll=" + std::to_string((m.low_read8(0x417) >> 4) & 1);
            // Only changes are recorded, so a step that alters nothing adds no entry and each
            // distinct state appears once.
            if (now != last) seen.push_back(last = now);
            // continue goes back to polling without reading a key, so a waiting key stays in the
            // BIOS buffer until the buttons are released.
            if (buttons != 0 || !m.bios_key_waiting()) continue;
            const uint32_t key = KeyCode(m.bios_read_key());
            keys.push_back(key);
            if (key == 'Q') m.exit(QuitKeyCode);
            if (key == 'w') paint_white();
            if (key == 'b') {
                // 5000 delays of 1 ms give the 5 s of machine time that the busy-program wait test
                // relies on.
                for (int i = 0; i < 5000; ++i) m.delay_us(1000);
            }
        }
    }

    void paint_white()
    {
        // Writing 0xFF to each visible plane byte is what lets the sync test expect pixel (0, 0)
        // to be 0xFFFFFF.
        for (uint16_t offset = 0; offset < machine::PlaneBytesVisible; ++offset) machine().vram_write8(offset, 0xFF);
    }

    // The colour of pixel (0, 0) of a screenshot.
    uint32_t first_pixel(const std::string& name)
    {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        // An unreadable file returns 0xDEAD, which none of the expected colours equals, so the
        // check fails instead of passing silently.
        if (!png_image_begin_read_from_file(&image, path(name).c_str())) return 0xDEAD;
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
        EXPECT_EQ(image.width, 640u);
        EXPECT_EQ(image.height, 480u);
        if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return 0xDEAD;
        return uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
    }

    // Returns the code of the HostFailure the run throws, or -1 when the run ends without one.
    // Other exceptions pass through.
    int expect_failure(const std::string& script)
    {
        try {
            run(script);
        } catch (const HostFailure& failure) {
            return failure.code;
        }
        return -1;
    }

    std::vector<std::string> seen;
    std::vector<uint32_t> keys;
    long polls = 0;
};

TEST_F(ScriptRunnerTest, KeysReachTheProgramInOrder)
{
    // type converts UTF-8 to code page 437, so the two bytes C3 A9 arrive as the single key 0x82.
    // No 'Q' is sent, so the quit handler ends the run.
    EXPECT_EQ(run("key x\nkey Enter\ntype h\xC3\xA9\nkey ctrl+x\nkey F1\nkey shift+F6\nkey ctrl+Left\nkey Space\n"),
              QuitHandlerCode);
    EXPECT_EQ(keys, (std::vector<uint32_t>{'x', 0x0D, 'h', 0x82, 0x18, 0x13B, 0x159, 0x173, ' '}));
}

TEST_F(ScriptRunnerTest, MouseStepsAreSeenOneAfterAnother)
{
    // Each click appears as a pressed state followed by a released one at the same place. Button
    // masks read left 1, right 2 and both 3.
    run("move 100 200\nclick 300 400 right\ndown left\nmove 310 410\nup left\nclick 5 6 both\n");
    EXPECT_EQ(
        seen,
        (std::vector<std::string>{"100,200,0 ctrl=0 scroll=0", "300,400,2 ctrl=0 scroll=0", "300,400,0 ctrl=0 scroll=0",
                                  "300,400,1 ctrl=0 scroll=0", "310,410,1 ctrl=0 scroll=0", "310,410,0 ctrl=0 scroll=0",
                                  "5,6,3 ctrl=0 scroll=0", "5,6,0 ctrl=0 scroll=0"}));
}

TEST_F(ScriptRunnerTest, CtrlAndScrollLockShowInTheFlagBytes)
{
    // No move step comes first, so the mouse reads (320, 240), where it stands after mouse_reset.
    // Each scrolllock step toggles the flag.
    run("ctrl down\nctrl up\nscrolllock\nscrolllock\n");
    EXPECT_EQ(seen,
              (std::vector<std::string>{"320,240,0 ctrl=1 scroll=0", "320,240,0 ctrl=0 scroll=0",
                                        "320,240,0 ctrl=0 scroll=1", "320,240,0 ctrl=0 scroll=0"}));
}

TEST_F(ScriptRunnerTest, SyncWaitsForTheProgramAndAmpersandDoesNot)
{
    // '&' sends the key without waiting, so the first screenshot comes before the program paints.
    // sync then waits until it has painted.
    run("key w &\nscreenshot " + path("before.png") + "\nsync\nscreenshot " + path("after.png") + "\n");
    EXPECT_EQ(first_pixel("before.png"), 0x000000u);
    EXPECT_EQ(first_pixel("after.png"), 0xFFFFFFu);
}

TEST_F(ScriptRunnerTest, IdleWaitJumpsToItsEnd)
{
    std::vector<int64_t> times;
    // dump_state runs once for each dump step, so times records the machine clock at each of them.
    hooks.dump_state = [&](std::string&) { times.push_back(machine().clock().now_ns()); };
    run("dump " + path("a") + "\nwait 1500\ndump " + path("b") + "\nwait 0\ndump " + path("c") + "\n");
    ASSERT_EQ(times.size(), 3u);
    // A wait of 1500 ms advances the clock by at least that and by under 1 ms more, while wait 0
    // adds under 1 ms.
    EXPECT_GE(times[1] - times[0], 1'500'000'000);
    EXPECT_LT(times[1] - times[0], 1'501'000'000);
    EXPECT_LT(times[2] - times[1], 1'000'000);
    EXPECT_LT(polls, 10'000);  // the program did not spin through the wait
}

TEST_F(ScriptRunnerTest, WaitEndsOnTimeWhileTheProgramIsBusy)
{
    std::vector<int64_t> times;
    hooks.dump_state = [&](std::string&) { times.push_back(machine().clock().now_ns()); };
    // 'b' is sent with '&', so the wait runs while the program spends 5 s in delay_us and never
    // polls for input.
    run("dump " + path("a") + "\nkey b &\nwait 1000\ndump " + path("b") + "\n");
    ASSERT_EQ(times.size(), 2u);
    EXPECT_GE(times[1] - times[0], 1'000'000'000);
    // The wait still ends within 2 ms of its 1 s instead of after the busy spell.
    EXPECT_LT(times[1] - times[0], 1'002'000'000);
    EXPECT_GE(machine().clock().now_ns(), 5'000'000'000);  // the quit came after the busy spell
}

TEST_F(ScriptRunnerTest, EditorEndingFirstSkipsTheRest)
{
    // 'Q' makes the program exit with 3 before the dump step runs, so the dump file is never
    // created.
    EXPECT_EQ(run("key Q\ndump " + path("never.txt") + "\n"), QuitKeyCode);
    EXPECT_FALSE(std::filesystem::exists(path("never.txt")));
}

TEST_F(ScriptRunnerTest, EmptyScriptQuitsLikeAClosedWindow)
{
    EXPECT_EQ(run(""), QuitHandlerCode);
    // With no steps to send, the program is stopped within a handful of polls.
    EXPECT_LT(polls, 10);
}

TEST_F(ScriptRunnerTest, DumpsWriteStateFactsAndBuffers)
{
    const std::vector<uint8_t> edit = {1, 2, 3, 0, 255};
    hooks.dump_state = [](std::string& out) { out += "VOClast=5\n"; };
    // The span refers to edit, which lives until the end of the test and so outlives the run.
    hooks.edit_buffer = [&] { return std::span<const uint8_t>(edit); };
    run("move 12 34\ndump " + path("state.txt") + "\ndump-buffer " + path("edit.bin") + "\ndump-clip "
        + path("clip.bin") + "\n");
    const std::string state = read("state.txt");
    // rfind at position 0 checks for a prefix: the hook's text comes first, hardware facts such as
    // the mouse line follow, and the file ends with a newline.
    EXPECT_EQ(state.rfind("VOClast=5\n", 0), 0u);
    EXPECT_NE(state.find("\nhw.mouse=12,34,0,"), std::string::npos);
    EXPECT_EQ(state.back(), '\n');
    EXPECT_EQ(read("edit.bin"), std::string("\x01\x02\x03\x00\xFF", 5));
    // No clip contents are supplied here, yet dump-clip still creates its file, empty.
    EXPECT_TRUE(std::filesystem::exists(path("clip.bin")));
    EXPECT_EQ(read("clip.bin"), "");
}

TEST_F(ScriptRunnerTest, FailuresCarryTheirExitCodes)
{
    // An unwritable output path fails with ExitOutputFailure, for a screenshot and for a dump
    // alike.
    EXPECT_EQ(expect_failure("screenshot /no/such/folder/x.png\n"), ExitOutputFailure);
    EXPECT_EQ(expect_failure("dump /no/such/folder/x.txt\n"), ExitOutputFailure);
}

TEST_F(ScriptRunnerTest, SyncGivesUpAfter600SecondsOfMachineTime)
{
    // This program reads the mouse once and then only delays, so sync never sees it ask for input
    // again.
    hooks.program = [this] {
        uint16_t x = 0, y = 0;
        machine().mouse_state(x, y);
        for (;;) machine().delay_us(1000);  // never asks for input again
    };
    try {
        run("sync\n");
        ADD_FAILURE() << "sync returned";
    } catch (const HostFailure& failure) {
        EXPECT_EQ(failure.code, ExitSyncTimeout);
        // The failure text names the script line that holds the sync step.
        EXPECT_NE(std::string(failure.what()).find("script line 1"), std::string::npos);
    }
    // The give-up comes at 600 s of machine time, within 1 s. The fixture's virtual time means no
    // real 600 s pass.
    EXPECT_GE(machine().clock().now_ns(), 600'000'000'000);
    EXPECT_LT(machine().clock().now_ns(), 601'000'000'000);
}

}  // namespace
}  // namespace host::test
