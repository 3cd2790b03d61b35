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
#include <thread>

#include "e2e_fixture.h"
#include "host/editor_hooks.h"
#include "host/window.h"
#include "machine/machine.h"
#include "platform/keys.h"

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
        const std::string id = command_output("timeout 20 xdotool search --sync --name '^SONDAX$' | head -n 1");
        if (id.empty()) return m.request_quit();
        // The first frames may take a moment on a loaded machine.
        const std::string shot = (folder / "window.png").string();
        for (int i = 0; i < 50 && top_left != 0xFFFFFF; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::system(("import -window " + id + " '" + shot + "' 2>/dev/null").c_str());
            top_left = pixel_at(shot, 10, 10);
            centre = pixel_at(shot, 200, 300);
            pointer = pixel_at(shot, 322, 245);  // inside the arrow at the driver's start position
        }
        std::system(("xdotool windowfocus --sync " + id + " mousemove --window " + id +
                     " 100 150 sleep 0.3 click 1 sleep 0.3 key --window " + id + " k")
                        .c_str());
        for (int i = 0; i < 100 && (click_x < 0 || key == 0); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        m.request_quit();  // ends the demo if it is still waiting
    }

    uint32_t top_left = 0, centre = 0, pointer = 0;
};

TEST_F(WindowHostUnderX, DISABLED_DemoProgram)
{
    machine::Options options;
    options.card = machine::CardModel::None;
    options.start_directory = folder.string();
    machine::Machine m(options, nullptr, nullptr);
    host::EditorHooks hooks;
    hooks.program = [&] { demo(m); };
    std::thread driver([&] { drive(m); });
    const int code = host::run_window(m, std::nullopt, hooks, {1, false});
    driver.join();
    EXPECT_EQ(top_left, 0xFFFFFFu);
    EXPECT_EQ(centre, 0x000000u);
    EXPECT_EQ(pointer, 0xFFFFFFu);
    EXPECT_EQ(click_x, 100);
    EXPECT_EQ(click_y, 150);
    EXPECT_EQ(key, uint32_t{'k'});
    EXPECT_EQ(code, 0);
}

TEST_F(WindowHostUnderX, ClickAndKeyReachTheMachine)
{
    if (!have("xvfb-run") || !have("xdotool") || !have("import")) GTEST_SKIP() << "needs xvfb-run, xdotool, import";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string log = (folder / "child.log").string();
    const int status = std::system((std::string(WindowEnvironment) + " timeout 60 " + xvfb_run() + " '" + self +
                                    "' --gtest_also_run_disabled_tests " +
                                    "--gtest_filter=WindowHostUnderX.DISABLED_DemoProgram >'" + log + "' 2>&1")
                                       .c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read("child.log");
}

}  // namespace
}  // namespace e2e
