// The window host started like a desktop program, under a virtual X server:
// from a folder without SONDAX.INI it runs on the user's own SONDAX folder
// (HOME is a temporary folder here), and a start-up error stays on screen
// until a key.
#include <algorithm>

#include "host/text_screen.h"
#include "tests/e2e/editor_window.h"
#include "tests/e2e/file_dialog_steps.h"
#include "tests/e2e/screen_text.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class DesktopStart : public EditorWindowTest {
protected:
    // No settings file, no panel picture: only what the test puts there.
    void SetUp() override
    {
        SONDAX_NEED_TOOLS("Xvfb", "xdotool", "import");
        ASSERT_TRUE(window.ready());
        fs::create_directories(folder / "home");
    }

    // The editor at scale 1 with `args`, HOME in home/, its output in the
    // test's folder (`to` leads there from where it starts).
    std::string desktop_editor(const std::string& args = "", const std::string& to = "") const
    {
        return "exec env -u XDG_DATA_HOME HOME='" + (folder / "home").string() + "' '" + executable() + "' --scale 1 "
            + args + " >" + to + "stdout.txt 2>" + to + "stderr.txt";
    }
};

TEST_F(DesktopStart, AnEmptyFolderRunsOnTheUsersFolderAndF10ListsTheDemoSounds)
{
    fs::create_directories(folder / "start");
    // The script only watches: F10 comes from the X server.
    write("watch.txt", "wait 6000\nscreenshot ../list.png\ndump ../d.txt\n");
    ASSERT_TRUE(start("cd start && " + desktop_editor("--script ../watch.txt", "../")));
    window.key("F10");
    EXPECT_EQ(window.wait(), 0) << read("stderr.txt");
    const fs::path user = folder / "home/.local/share/sondax";
    for (const char* shipped : {"SONDAX.INI", "sondax.000", "CHORD.VOC", "CHORD._OC", "PINGPONG.VOC"})
        EXPECT_TRUE(fs::exists(user / shipped)) << shipped;
    const std::string err = read("stderr.txt");
    EXPECT_TRUE(one_line(err)) << err;
    EXPECT_NE(err.find("drive C: is " + fs::canonical(user).string()), std::string::npos) << err;
    EXPECT_NE(err.find("drive D: is " + fs::canonical(folder / "start").string()), std::string::npos) << err;
    // The load dialog lists the demo sounds of the user's folder (drive C:),
    // in the dialog's order; the start folder holds nothing of the editor's.
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = screenshot("list.png", width, height);
    const std::vector<std::string> names = ListedNames(user, "", "*.VOC");
    ASSERT_GE(names.size(), 4u);
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(ScreenText(pixels, 21, row, 12).substr(0, names[row - 1].size()), names[row - 1]) << row;
    EXPECT_EQ(dump("d.txt")["Paths"].substr(0, 2), "c:");
    EXPECT_TRUE(fs::is_empty(folder / "start"));
}

// The first start makes the user's SONDAX.INI in the desktop's language,
// and the editor speaks it: the farewell in German or in English.
TEST_F(DesktopStart, TheFirstStartWritesTheLanguageOfTheLocale)
{
    const struct {
        const char* lang;
        const char* line;
        const char* farewell;
    } cases[] = {
        {"de_DE.UTF-8", "Language=Deutsch", "SONDAX V2.0 ordnungsgem\u00e4\u00df verlassen.\n"},
        {"en_US.UTF-8", "Language=English", "SONDAX V2.0 ended normally.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        fs::remove_all(folder / "home");
        fs::create_directories(folder / "start");
        write("quit.txt", "wait 500\n");
        EXPECT_EQ(window.run(std::string("cd start && unset LC_ALL LC_MESSAGES && export LANG=") + c.lang + " && "
                             + desktop_editor("--script ../quit.txt", "../")),
                  0)
            << read("stderr.txt");
        const std::string settings = read("home/.local/share/sondax/SONDAX.INI");
        EXPECT_NE(settings.find(std::string("\n") + c.line + "\n"), std::string::npos) << settings;
        EXPECT_EQ(settings.find("Language=", settings.find(c.line) + 1), std::string::npos) << "one line";
        EXPECT_TRUE(ends_with(read("stdout.txt"), c.farewell)) << read("stdout.txt");
    }
}

TEST_F(DesktopStart, AStartUpErrorStaysOnScreenUntilAKey)
{
    write("SONDAX.INI", "BufferSize=1000\n");  // no EditSize: start-up error 3
    // The text stands on the screen.
    ASSERT_TRUE(start(desktop_editor(), [](const Picture& p) {
        return std::count(p.pixels.begin(), p.pixels.end(), 0u) < static_cast<ptrdiff_t>(p.pixels.size());
    }));
    ASSERT_TRUE(window.shot("error.png"));
    EXPECT_TRUE(window.running());
    const std::string before_key = read("stderr.txt");
    window.key("space");
    EXPECT_EQ(window.wait(), 3);
    const std::string out = read("stdout.txt");
    EXPECT_NE(out.find("Angabe 'EditSize=' in SONDAX.INI nicht gefunden, Programmabbruch !"), std::string::npos) << out;
    // The window showed the text output as the text screen draws it.
    int width = 0, height = 0;
    const std::vector<uint32_t> shown = screenshot("error.png", width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    EXPECT_EQ(shown, host::text_screen_pixels(out));
    const std::string err = read("stderr.txt");
    EXPECT_TRUE(one_line(err)) << err;
    EXPECT_NE(err.find("code 3"), std::string::npos) << err;
    EXPECT_NE(err.find("EditSize="), std::string::npos) << err;
    EXPECT_EQ(before_key, err) << "the advice comes at once, not after the key";
}

TEST_F(DesktopStart, TheTitleNamesTheLoadedOrSavedFileAndPrintScreenSavesTheScreen)
{
    fs::copy(SONDAX_BINARY_DIR "/work", folder, fs::copy_options::recursive);
    // F10, a click on CHORD.VOC, OK in the scope box; then Print Screen;
    // then F9, New, a name, no description and OK: a save under a new name;
    // SIGTERM ends the editor as its quit command does.
    fs::create_directories(folder / "home");  // listed too, before the files
    const std::vector<std::string> names = ListedNames(folder, "", "*.VOC");
    const auto index = static_cast<int>(std::find(names.begin(), names.end(), "CHORD.VOC") - names.begin());
    ASSERT_LT(index, 13);
    const auto titled = [&](const std::string& title) { return poll_until([&] { return window.title() == title; }); };
    ASSERT_TRUE(start(desktop_editor()));
    EXPECT_EQ(window.title(), "SONDAX");
    window.key("F10");
    ASSERT_TRUE(window.answered());
    ASSERT_TRUE(window.click_at(200, ListRowY(index + 1)));
    ASSERT_TRUE(window.answered());
    ASSERT_TRUE(window.click_at(320, 180));
    EXPECT_TRUE(titled("SONDAX - CHORD.VOC")) << window.title();
    window.move(630, 470);
    ASSERT_TRUE(window.answered());
    window.key("Print");
    ASSERT_TRUE(poll_until([&] { return read("stderr.txt").find("sondax-001.png") != std::string::npos; }));
    ASSERT_TRUE(window.shot("window.png"));
    window.key("F9");
    ASSERT_TRUE(window.answered());
    ASSERT_TRUE(window.click_at(37, 215));
    ASSERT_TRUE(window.answered());
    window.type("copy.voc");
    ASSERT_TRUE(window.answered());
    window.key("Return");
    ASSERT_TRUE(window.settled());
    window.key("Return");
    ASSERT_TRUE(window.answered());
    ASSERT_TRUE(window.click_at(320, 180));
    EXPECT_TRUE(titled("SONDAX - COPY.VOC")) << window.title();
    window.signal(SIGTERM);
    EXPECT_EQ(window.wait(), 0) << read("stderr.txt");
    EXPECT_TRUE(fs::exists(folder / "COPY.VOC"));
    EXPECT_EQ(read("stderr.txt"), "sondax: screen saved as sondax-001.png\n");
    // The saved screen is the window's picture without the pointer (which
    // rests over the mixer, where the two may differ).
    int width = 0, height = 0;
    const std::vector<uint32_t> saved = screenshot("sondax-001.png", width, height);
    const std::vector<uint32_t> shown = screenshot("window.png", width, height);
    ASSERT_EQ(saved.size(), 640u * 480u);
    ASSERT_EQ(shown.size(), saved.size());
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(saved[y * 640 + x], shown[y * 640 + x]) << x << "," << y;
}

}  // namespace
}  // namespace e2e
