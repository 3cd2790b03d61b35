// The window host started like a desktop program, under a virtual X server:
// from a folder without SONDAX.INI it runs on the user's own SONDAX folder
// (HOME is a temporary folder here), and a start-up error stays on screen
// until a key.
#include "host/text_screen.h"
#include "tests/e2e/editor_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class DesktopStart : public EditorTest {
protected:
    void SetUp() override
    {
        if (!have("xvfb-run") || !have("xdotool") || !have("import"))
            GTEST_SKIP() << "needs xvfb-run, xdotool and import";
    }

    // Runs drive.sh under Xvfb in the test folder, HOME in home/.
    bool drive(const std::string& commands)
    {
        fs::create_directories(folder / "home");
        write("drive.sh", commands);
        const std::string command = "cd '" + folder.string() + "' && env -u XDG_DATA_HOME HOME='" +
                                    (folder / "home").string() + "' " + WindowEnvironment + " timeout 90 " +
                                    xvfb_run() + " sh drive.sh";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

TEST_F(DesktopStart, AnEmptyFolderRunsOnTheUsersFolderWithTheStartFolderAsD)
{
    fs::create_directories(folder / "start");
    write("watch.txt", "wait 4000\ndump ../d.txt\n");
    ASSERT_TRUE(drive("cd start\n"
                      "'" + executable() + "' --scale 1 --script ../watch.txt >../stdout.txt 2>../stderr.txt\n"
                      "echo $? >../code.txt\n"))
        << read("stderr.txt");
    EXPECT_EQ(read("code.txt"), "0\n") << read("stderr.txt");
    const fs::path user = folder / "home/.local/share/sondax";
    for (const char* shipped : {"SONDAX.INI", "sondax.000", "CHORD.VOC", "CHORD._OC", "PINGPONG.VOC"})
        EXPECT_TRUE(fs::exists(user / shipped)) << shipped;
    const std::string err = read("stderr.txt");
    EXPECT_TRUE(one_line(err)) << err;
    EXPECT_NE(err.find("drive C: is " + fs::canonical(user).string()), std::string::npos) << err;
    EXPECT_NE(err.find("drive D: is " + fs::canonical(folder / "start").string()), std::string::npos) << err;
    // The editor came up on the user's folder; the start folder holds only what the user asked for.
    Dump d = dump("d.txt");
    EXPECT_EQ(d["FileName"], "NoName") << read("stdout.txt");
    EXPECT_TRUE(fs::is_empty(folder / "start"));
    EXPECT_NE(read("stdout.txt").find("SONDAX V2.0 ordnungsgem"), std::string::npos);
}

TEST_F(DesktopStart, AStartUpErrorStaysOnScreenUntilAKey)
{
    write("SONDAX.INI", "BufferSize=1000\n");  // no EditSize: start-up error 3
    ASSERT_TRUE(drive("'" + executable() + "' --scale 1 >stdout.txt 2>stderr.txt & pid=$!\n"
                      "id=$(timeout 20 xdotool search --sync --name '^SONDAX$' | head -n 1)\n"
                      "sleep 2\n"
                      "import -window $id error.png\n"
                      "kill -0 $pid && echo running >still.txt\n"
                      "xdotool windowfocus --sync $id key --window $id space\n"
                      "wait $pid\n"
                      "echo $? >code.txt\n"))
        << read("stderr.txt");
    EXPECT_EQ(read("still.txt"), "running\n");
    EXPECT_EQ(read("code.txt"), "3\n");
    const std::string out = read("stdout.txt");
    EXPECT_NE(out.find("Angabe 'EditSize=' in SONDAX.INI nicht gefunden, Programmabbruch !"), std::string::npos)
        << out;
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
}

}  // namespace
}  // namespace e2e
