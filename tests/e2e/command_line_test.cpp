#include <dlfcn.h>
#include <png.h>

#include <filesystem>

#include "host/text_screen.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/window_driver.h"
#include "tests/tools_needed.h"

namespace e2e {
namespace {

using CommandLine = ExecutableTest;

TEST_F(CommandLine, VersionAndHelpEndWithZero)
{
    const Outcome version = run("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "sondax 2.0\n");
    for (const char* option : {"--help", "-h"}) {
        const Outcome help = run(option);
        EXPECT_EQ(help.code, 0) << option;
        EXPECT_NE(help.out.find("--headless"), std::string::npos) << option;
        EXPECT_NE(help.out.find("--drive L=DIR"), std::string::npos) << option;
    }
}

TEST_F(CommandLine, ScriptProblemsAreFoundBeforeTheRun)
{
    const Outcome missing = run("--headless --script no-such-script.txt");
    EXPECT_EQ(missing.code, 72);
    EXPECT_TRUE(one_line(missing.err)) << missing.err;
    EXPECT_EQ(missing.out, "");

    write("bad.txt", "# fine\nkey x\nclick 1 2 sideways\n");
    const Outcome bad = run("--headless --script bad.txt");
    EXPECT_EQ(bad.code, 71);
    EXPECT_TRUE(one_line(bad.err)) << bad.err;
    EXPECT_NE(bad.err.find("script line 3"), std::string::npos) << bad.err;
    EXPECT_EQ(bad.out, "");
}

TEST_F(CommandLine, WindowWithoutADisplayIsAMachineFailure)
{
    // HOME in the test folder: without SONDAX.INI here the window host makes
    // the user's SONDAX folder before it looks for a display.
    const Outcome outcome = run("",
                                "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME HOME=. "
                                "SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(outcome.code, 70);
    EXPECT_NE(outcome.err.find("sondax: no display"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");  // the editor never started
}

// Without a sound device the audio library's own complaints stay out of
// sight: one warning line, and the editor starts all the same.
TEST_F(CommandLine, WithoutASoundDeviceOneWarningLine)
{
    SONDAX_NEED_TOOLS("Xvfb");
    // C: given and a script: no user's folder, and the start-up error ends the run at once.
    write("empty.txt", "");
    const XServer x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    const Outcome outcome
        = run("--drive C=. --script empty.txt",
              "DISPLAY=" + x.display() + " SDL_AUDIODRIVER=alsa ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\"");
    if (outcome.err.empty()) GTEST_SKIP() << "this machine has a sound device";
    EXPECT_TRUE(one_line(outcome.err)) << outcome.err;
    EXPECT_EQ(outcome.err.rfind("warning: ", 0), 0u) << outcome.err;
    EXPECT_EQ(outcome.code, 1) << "no settings file: the editor's own error";
}

// The headless host never maps SDL; the window host loads it before anything
// else, and says in one line when it cannot. LD_DEBUG has the dynamic loader
// list every library the process maps on standard error.
TEST_F(CommandLine, OnlyTheWindowHostLoadsSdl)
{
    const std::string no_display = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME HOME=. "
                                   "SDL_AUDIODRIVER=dummy ";
    const Outcome headless = run("--headless", "LD_DEBUG=files");
    EXPECT_EQ(headless.code, 1) << "no settings file: the editor's own error";
    EXPECT_NE(headless.err.find("libc.so"), std::string::npos) << headless.err;
    EXPECT_EQ(headless.err.find("libSDL2"), std::string::npos) << headless.err;

    const Outcome window = run("", no_display + "LD_DEBUG=files");
    EXPECT_EQ(window.code, 70);
    EXPECT_NE(window.err.find("file=libSDL2-2.0.so.0"), std::string::npos) << window.err;
    EXPECT_NE(window.err.find("sondax: no display"), std::string::npos) << window.err;

    // Stand-ins found first on the library path: a file that is no library,
    // and a library without SDL's functions (the PNG library's file).
    std::filesystem::create_directories(folder / "not-a-library");
    std::filesystem::create_directories(folder / "not-sdl");
    write("not-a-library/libSDL2-2.0.so.0", "no ELF here");
    Dl_info png{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&png_image_free), &png), 0);
    std::filesystem::copy_file(png.dli_fname, folder / "not-sdl/libSDL2-2.0.so.0");
    for (const char* path : {"not-a-library", "not-sdl"}) {
        const Outcome failed = run("", no_display + "LD_LIBRARY_PATH=" + path);
        EXPECT_EQ(failed.code, 70) << path;
        EXPECT_TRUE(one_line(failed.err)) << failed.err;
        EXPECT_EQ(failed.err.rfind("sondax: cannot load SDL2 for the window: ", 0), 0u) << failed.err;
        EXPECT_EQ(failed.out, "") << "the editor never started";
    }
}

TEST_F(CommandLine, EditorExitCodeAndTextPassThrough)
{
    // No settings file: the editor's own fatal start-up error, in UTF-8.
    const Outcome outcome = run("--headless");
    EXPECT_EQ(outcome.code, 1);
    EXPECT_NE(outcome.out.find("SONDAX.INI kann nicht ge\xC3\xB6"
                               "ffnet werden, Programmabbruch !"),
              std::string::npos)
        << outcome.out;
    EXPECT_EQ(outcome.err, "sondax: " + host::startup_advice(1) + "\n") << "the window's line of advice";
    EXPECT_FALSE(std::filesystem::exists(folder / "SONDAX##.$$$"))
        << "the DMA block file is removed after a failed start";
}

}  // namespace
}  // namespace e2e
