// The window host under a virtual X server (Xvfb): a click and a key sent
// with xdotool reach the emulated mouse driver and BIOS, and the window shows
// the emulated screen with the pointer drawn over it. The program here is a
// small demo main loop, so the test needs nothing of the editor.
#include <gtest/gtest.h>

#include <png.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include "e2e_fixture.h"
#include "host/editor_hooks.h"
#include "host/window.h"
#include "machine/machine.h"
#include "platform/keys.h"
#include "tests/tools_needed.h"

namespace e2e {
namespace {

constexpr int QuitCode = 2;

std::string command_output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char chunk[256];
        while (std::fgets(chunk, sizeof chunk, pipe)) out += chunk;
        ::pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

uint32_t pixel_at(const std::string& png, int x, int y)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str())) return 0xDEAD;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return 0xDEAD;
    const size_t at = (static_cast<size_t>(y) * image.width + x) * 3;
    return uint32_t{rgb[at]} << 16 | uint32_t{rgb[at + 1]} << 8 | rgb[at + 2];
}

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

    // Drives the window from outside as a user would; gives up by closing it.
    void drive(machine::Machine& m)
    {
        const std::string shot = (folder / "window.png").string();
        const std::string id = shown_window(shot);
        if (id.empty()) return m.request_quit();
        top_left = pixel_at(shot, 10, 10);
        centre = pixel_at(shot, 200, 300);
        pointer = pixel_at(shot, 322, 245);  // inside the arrow at the driver's start position
        std::system(("xdotool windowfocus --sync " + id + " mousemove --window " + id +
                     " 100 150 sleep 0.3 click 1 sleep 0.3 key --window " + id + " k")
                        .c_str());
        for (int i = 0; i < 100 && (click_x < 0 || key == 0); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        m.request_quit();  // ends the demo if it is still waiting
    }

    // Waits for the window and its first frame (which may take a moment on a
    // loaded machine); empty when the window never came.
    std::string shown_window(const std::string& shot)
    {
        const std::string id = command_output("timeout 20 xdotool search --sync --name '^SONDAX$' | head -n 1");
        for (int i = 0; !id.empty() && i < 50 && pixel_at(shot, 10, 10) != 0xFFFFFF; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::system(("import -window " + id + " '" + shot + "' 2>/dev/null").c_str());
        }
        return id;
    }

    // Alt+Enter to full screen: the picture centred on the 1024 x 768 screen
    // and a click on it mapped back; Alt+Enter back: the picture whole at
    // the window's top left.
    void drive_through_full_screen(machine::Machine& m)
    {
        const std::string window = (folder / "window.png").string();
        const std::string id = shown_window(window);
        if (id.empty()) return m.request_quit();
        const std::string full = (folder / "full.png").string(), back = (folder / "back.png").string();
        std::system(("xdotool windowfocus --sync " + id + " key --window " + id + " alt+Return sleep 1").c_str());
        std::system(("import -window root '" + full + "' 2>/dev/null").c_str());
        full_outside = pixel_at(full, 10, 10);
        full_top_left = pixel_at(full, FullX + 10, FullY + 10);
        full_last_row = pixel_at(full, FullX + 320, FullY + 479);
        full_below = pixel_at(full, FullX + 320, FullY + 480);
        std::system(("xdotool mousemove " + std::to_string(FullX + 100) + " " + std::to_string(FullY + 150) +
                     " sleep 0.3 click 1 sleep 0.3 key --window " + id + " alt+Return sleep 1")
                        .c_str());
        std::system(("import -window " + id + " '" + back + "' 2>/dev/null").c_str());
        back_top_left = pixel_at(back, 10, 10);
        back_last_row = pixel_at(back, 320, 479);
        back_below = pixel_at(back, 320, 64);
        std::system(("xdotool key --window " + id + " k").c_str());
        for (int i = 0; i < 100 && (click_x < 0 || key == 0); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        m.request_quit();
    }

    // Runs one of the DISABLED_ demos in a child process under its own Xvfb.
    void run_child(const char* test)
    {
        SONDAX_NEED_TOOLS("xvfb-run", "xdotool", "import");
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string log = (folder / "child.log").string();
        const int status = std::system((std::string(WindowEnvironment) + " timeout 60 " + xvfb_run() + " '" + self +
                                        "' --gtest_also_run_disabled_tests --gtest_filter=WindowHostUnderX." + test +
                                        " >'" + log + "' 2>&1")
                                           .c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read("child.log");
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
        const int code = host::run_window(m, std::nullopt, hooks, {1, false});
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

TEST_F(WindowHostUnderX, AltEnterKeepsThePictureCentredAndClicksOnIt)
{
    run_child("DISABLED_DemoThroughFullScreen");
}

TEST_F(WindowHostUnderX, ClickAndKeyReachTheMachine) { run_child("DISABLED_DemoProgram"); }

}  // namespace
}  // namespace e2e
