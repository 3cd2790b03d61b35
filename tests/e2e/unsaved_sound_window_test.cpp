// Window runs under a virtual X server, HOME in a temporary folder: a
// recorded sound that was never saved is kept as UNSAVED.VOC in the user's
// SONDAX folder however the run ends (Q, the end of the script, SIGTERM),
// with a description naming the date and time; an unchanged sound leaves
// nothing. A file dropped on the window is loaded.
#include "tests/e2e/record_fixture.h"
#include "tests/tools_needed.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class WindowEnd : public RecordRun {
protected:
    void SetUp() override
    {
        SONDAX_NEED_TOOLS("xvfb-run", "sox");
        RecordRun::SetUp();
        configure({});
        fs::create_directories(folder / "home");
    }

    // Runs the editor in a window with the script, HOME in home/; `then`
    // runs in the shell meanwhile ($pid is the editor's). The editor's exit
    // code goes to code.txt, its standard error to stderr.txt.
    bool run_window(const std::string& script, const std::string& then = "")
    {
        write("script.txt", script);
        write("drive.sh", "'" + executable() +
                              "' --scale 1 --script script.txt --audio-in tone:440 >stdout.txt 2>stderr.txt & "
                              "pid=$!\n" + then + "wait $pid\necho $? >code.txt\n");
        const std::string command = "cd '" + folder.string() + "' && env -u XDG_DATA_HOME HOME='" +
                                    (folder / "home").string() + "' " + WindowEnvironment + " timeout 90 " +
                                    xvfb_run() + " sh drive.sh";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    fs::path user_folder() const { return folder / "home/.local/share/sondax"; }
};

TEST_F(WindowEnd, ARecordingNeverSavedIsKeptAsUnsavedVocHoweverTheRunEnds)
{
    const std::string record = "key shift+Tab\ndump-buffer rec.bin\n";
    const struct {
        const char* how;
        std::string script;
        std::string then;
    } cases[] = {
        {"Q", record + "key Q\nwait 60000\n", ""},
        {"the script's end", record, ""},
        {"SIGTERM", record + "wait 60000\n",
         "for i in $(seq 300); do [ -s rec.bin ] && break; sleep 0.1; done\nsleep 0.5\nkill -TERM $pid\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        fs::remove_all(user_folder());
        fs::remove(folder / "rec.bin");
        ASSERT_TRUE(run_window(c.script, c.then)) << read("stderr.txt");
        EXPECT_EQ(read("code.txt"), "0\n") << read("stderr.txt");
        const std::vector<uint8_t> recorded = bytes("rec.bin");
        ASSERT_EQ(recorded.size(), 20000u);
        const fs::path kept = user_folder() / "UNSAVED.VOC";
        ASSERT_TRUE(fs::exists(kept)) << read("stderr.txt");
        const Outcome sox = run_sox("'" + kept.string() + "' -t raw -e unsigned-integer -b 8 back.raw");
        ASSERT_EQ(sox.code, 0) << sox.err;
        EXPECT_EQ(bytes("back.raw"), recorded);
        const std::string description = read("home/.local/share/sondax/UNSAVED._OC");
        EXPECT_EQ(description.rfind("Ungesichert am ", 0), 0u) << description;
        const std::string err = read("stderr.txt");
        EXPECT_TRUE(one_line(err)) << err;
        EXPECT_NE(err.find("kept in " + fs::canonical(kept).string()), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(user_folder() / "SONDAX$$.TMP"));
    }
}

// A file dropped on the window by a file manager's XDND drop (from the test's
// own X client: xdotool cannot drop) is loaded; the title names it. A
// loaded sound is unchanged: nothing is kept at the end.
TEST_F(WindowEnd, ADroppedFileLoadsAndAnUnchangedSoundLeavesNothing)
{
    SONDAX_NEED_TOOLS("xdotool");
    const std::vector<uint8_t> samples = ramp_samples(11025, 1);
    write_wav("drop me.wav", samples, 11025, 1);
    ASSERT_TRUE(run_window("wait 10000\ndump d.txt\ndump-buffer b.bin\n",
                           "id=$(timeout 20 xdotool search --sync --name '^SONDAX$' | head -n 1)\n"
                           "sleep 1\n"
                           "'" SONDAX_BINARY_DIR "/tests/xdnd_drop' $id 'drop me.wav' 2>drop.txt\n"
                           "for i in $(seq 50); do xdotool getwindowname $id >title.txt; "
                           "grep -q WAV title.txt && break; sleep 0.1; done\n"))
        << read("stderr.txt");
    EXPECT_EQ(read("drop.txt"), "");
    EXPECT_EQ(read("title.txt"), "SONDAX - DROPME~1.WAV\n");
    EXPECT_EQ(read("code.txt"), "0\n") << read("stderr.txt");
    const Dump d = dump("d.txt");
    EXPECT_EQ(d.at("FileName"), "DROPME~1.WAV");
    EXPECT_EQ(d.at("PlaySpeed"), "11025");
    EXPECT_EQ(d.at("Changed"), "0");
    EXPECT_EQ(bytes("b.bin"), samples);
    EXPECT_FALSE(fs::exists(user_folder() / "UNSAVED.VOC"));
    EXPECT_EQ(read("stderr.txt"), "");
}

}  // namespace
}  // namespace e2e
