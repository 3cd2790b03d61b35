// The window host under a virtual X server (Xvfb): a click and a key sent
// with xdotool reach the emulated mouse driver and BIOS, and the window shows
// the emulated screen with the pointer drawn over it. The program here is a
// small demo main loop, so the test needs nothing of the editor.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

#include "host/editor_hooks.h"
#include "host/window.h"
#include "machine/machine.h"
#include "platform/keys.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/window_driver.h"
#include "tests/tools_needed.h"

namespace e2e {
namespace {

constexpr int QuitCode = 2;

constexpr uint32_t White = 0xFFFFFF;

class WindowHostUnderX : public ExecutableTest {
protected:
    // What the demo program saw.
    std::atomic<int> click_x{-1}, click_y{-1};
    std::atomic<uint32_t> key{0};

    // Paints the top left of the screen white, shows the pointer and polls
    // like the editor's main loop until it has seen a click and a key.
    void demo(machine::Machine& m)
    {
        m.set_quit_handler(+[] { throw platform::ProgramExit{QuitCode}; });
        m.bios_set_mode(0x12);
        for (uint16_t row = 0; row < 64; ++row) {
            for (uint16_t column = 0; column < 8; ++column) m.vram_write8(row * 80 + column, 0xFF);
        }
        for (uint16_t column = 0; column < 80; ++column) m.vram_write8(479 * 80 + column, 0xFF);  // the last row
        m.mouse_reset();
        m.mouse_show();
        for (;;) {
            uint16_t x = 0, y = 0;
            if (m.mouse_state(x, y) & 1) {
                click_x = x;
                click_y = y;
            }
            if (m.bios_key_waiting()) key = KeyCode(m.bios_read_key());
            if (click_x >= 0 && key != 0) m.exit(0);
        }
    }

    // Drives the window from outside as a user would, on the display the
    // test program runs on; gives up by closing it.
    void drive(machine::Machine& m)
    {
        WindowDriver window(folder, std::getenv("DISPLAY"));
        if (!shown(window)) return m.request_quit();
        const Picture shot = Picture::read(folder / "window.png");
        top_left = shot.at(10, 10);
        centre = shot.at(200, 300);
        pointer = shot.at(322, 245);  // inside the arrow at the driver's start position
        window.move(100, 150);
        window.answered();
        window.click();
        window.key("k");
        seen_click_and_key();
        m.request_quit();  // ends the demo if it is still waiting
    }

    // The window and its first frame (which may take a moment on a loaded
    // machine); false when they never came.
    bool shown(WindowDriver& window)
    {
        return window.find_window()
            && window.shot("window.png", [](const Picture& p) { return p.at(10, 10) == White; });
    }

    void seen_click_and_key()
    {
        poll_until([&] { return click_x >= 0 && key != 0; });
    }

    // Alt+Enter to full screen: the picture centred on the 1024 x 768 screen
    // and a click on it mapped back; Alt+Enter back: the picture whole at
    // the window's top left.
    void drive_through_full_screen(machine::Machine& m)
    {
        WindowDriver window(folder, std::getenv("DISPLAY"));
        if (!shown(window)) return m.request_quit();
        window.key("alt+Return");
        if (window.screen_shot("full.png", [](const Picture& p) { return p.at(FullX + 10, FullY + 10) == White; })) {
            const Picture full = Picture::read(folder / "full.png");
            full_outside = full.at(10, 10);
            full_top_left = full.at(FullX + 10, FullY + 10);
            full_last_row = full.at(FullX + 320, FullY + 479);
            full_below = full.at(FullX + 320, FullY + 480);
        }
        window.move_on_screen(FullX + 100, FullY + 150);
        window.answered();
        window.click();
        poll_until([&] { return click_x >= 0; });
        window.key("alt+Return");
        if (window.shot("back.png", [](const Picture& p) { return p.width == 640 && p.at(10, 10) == White; })) {
            const Picture back = Picture::read(folder / "back.png");
            back_top_left = back.at(10, 10);
            back_last_row = back.at(320, 479);
            back_below = back.at(320, 64);
        }
        window.key("k");
        seen_click_and_key();
        m.request_quit();
    }

    // Runs one of the DISABLED_ demos in a child process under its own Xvfb.
    void run_child(const char* test)
    {
        SONDAX_NEED_TOOLS("Xvfb", "xdotool", "import");
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        WindowDriver window(folder);
        ASSERT_TRUE(window.ready());
        const int code = window.run("'" + self + "' --gtest_also_run_disabled_tests --gtest_filter=WindowHostUnderX."
                                    + test + " >child.log 2>&1");
        EXPECT_EQ(code, 0) << read("child.log");
    }

    // Runs the demo program in the window host while `driver` works the
    // window from another thread; the host's exit code.
    int run_demo(const std::function<void(machine::Machine&)>& driver)
    {
        machine::Options options;
        options.card = machine::CardModel::None;
        options.start_directory = folder.string();
        machine::Machine m(options, nullptr, nullptr);
        host::EditorHooks hooks;
        hooks.program = [&] { demo(m); };
        std::thread driving([&] { driver(m); });
        int code = -1;
        try {
            code = host::run_window(m, std::nullopt, hooks, {1, false});
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the window host failed: " << e.what();
            m.request_quit();
        }
        driving.join();
        return code;
    }

    static constexpr int FullX = (1024 - 640) / 2, FullY = (768 - 480) / 2;
    uint32_t top_left = 0, centre = 0, pointer = 0;
    uint32_t full_outside = 0xDEAD, full_top_left = 0, full_last_row = 0, full_below = 0xDEAD;
    uint32_t back_top_left = 0, back_last_row = 0, back_below = 0xDEAD;
};

TEST_F(WindowHostUnderX, DISABLED_DemoProgram)
{
    const int code = run_demo([this](machine::Machine& m) { drive(m); });
    EXPECT_EQ(top_left, 0xFFFFFFu);
    EXPECT_EQ(centre, 0x000000u);
    EXPECT_EQ(pointer, 0xFFFFFFu);
    EXPECT_EQ(click_x, 100);
    EXPECT_EQ(click_y, 150);
    EXPECT_EQ(key, uint32_t{'k'});
    EXPECT_EQ(code, 0);
}

TEST_F(WindowHostUnderX, DISABLED_DemoThroughFullScreen)
{
    const int code = run_demo([this](machine::Machine& m) { drive_through_full_screen(m); });
    EXPECT_EQ(full_outside, 0x000000u);
    EXPECT_EQ(full_top_left, 0xFFFFFFu) << "the picture centred on the screen";
    EXPECT_EQ(full_last_row, 0xFFFFFFu);
    EXPECT_EQ(full_below, 0x000000u);
    EXPECT_EQ(click_x, 100) << "a click on the centred picture";
    EXPECT_EQ(click_y, 150);
    EXPECT_EQ(back_top_left, 0xFFFFFFu) << "the picture back at the window's top left";
    EXPECT_EQ(back_last_row, 0xFFFFFFu) << "the last row is not cut off";
    EXPECT_EQ(back_below, 0x000000u);
    EXPECT_EQ(key, uint32_t{'k'});
    EXPECT_EQ(code, 0);
}

TEST_F(WindowHostUnderX, AltEnterKeepsThePictureCentredAndClicksOnIt) { run_child("DISABLED_DemoThroughFullScreen"); }

TEST_F(WindowHostUnderX, ClickAndKeyReachTheMachine) { run_child("DISABLED_DemoProgram"); }

}  // namespace
}  // namespace e2e
