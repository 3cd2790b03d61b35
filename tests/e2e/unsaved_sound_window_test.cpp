// Window runs under a virtual X server, HOME in a temporary folder: a
// recorded sound that was never saved is kept as UNSAVED.VOC in the user's
// SONDAX folder however the run ends (Q, the end of the script, SIGTERM),
// with a description naming the date and time; an unchanged sound leaves
// nothing. A file dropped on the window is loaded.
#include <csignal>

#include "tests/e2e/editor_window.h"
#include "tests/e2e/record_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t RecordedBytes = 20000;

class WindowEnd : public InWindow<RecordRun> {
protected:
    void SetUp() override
    {
        SONDAX_NEED_TOOLS("sox");
        InWindow<RecordRun>::SetUp();
        configure({});
        fs::create_directories(folder / "home");
    }

    // Starts the editor in a window with the script, HOME in home/; its
    // standard error goes to stderr.txt.
    void start_with(const std::string& script)
    {
        write("script.txt", script);
        window.start("exec env -u XDG_DATA_HOME HOME='" + (folder / "home").string() + "' '" + executable()
                     + "' --scale 1 --script script.txt --audio-in tone:440 >stdout.txt 2>stderr.txt");
    }

    bool recorded() const
    {
        std::error_code none;
        return fs::file_size(folder / "rec.bin", none) == RecordedBytes;
    }

    fs::path user_folder() const { return folder / "home/.local/share/sondax"; }
};

TEST_F(WindowEnd, ARecordingNeverSavedIsKeptAsUnsavedVocHoweverTheRunEnds)
{
    const std::string record = "key shift+Tab\ndump-buffer rec.bin\n";
    const struct {
        const char* how;
        std::string script;
        bool terminate;
    } cases[] = {
        {"Q", record + "key Q\nwait 60000\n", false},
        {"the script's end", record, false},
        {"SIGTERM", record + "wait 60000\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        fs::remove_all(user_folder());
        fs::remove(folder / "rec.bin");
        start_with(c.script);
        if (c.terminate) {
            ASSERT_TRUE(poll_until([&] { return recorded(); })) << read("stderr.txt");
            window.signal(SIGTERM);
        }
        EXPECT_EQ(window.wait(Seconds(90)), 0) << read("stderr.txt");
        const std::vector<uint8_t> rec = bytes("rec.bin");
        ASSERT_EQ(rec.size(), RecordedBytes);
        const fs::path kept = user_folder() / "UNSAVED.VOC";
        ASSERT_TRUE(fs::exists(kept)) << read("stderr.txt");
        const Outcome sox = run_sox("'" + kept.string() + "' -t raw -e unsigned-integer -b 8 back.raw");
        ASSERT_EQ(sox.code, 0) << sox.err;
        EXPECT_EQ(bytes("back.raw"), rec);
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
    const std::vector<uint8_t> samples = ramp_samples(11025, 1);
    write_wav("drop me.wav", samples, 11025, 1);
    start_with("wait 10000\ndump d.txt\ndump-buffer b.bin\n");
    ASSERT_TRUE(window.find_window() && window.shot("first.png", ShowsTheEditor)) << read("stderr.txt");
    const int dropped
        = std::system(("cd '" + folder.string() + "' && DISPLAY=" + window.display()
                       + " '" SONDAX_BINARY_DIR "/tests/xdnd_drop' " + window.window_id() + " 'drop me.wav' 2>drop.txt")
                          .c_str());
    EXPECT_EQ(dropped, 0) << read("drop.txt");
    EXPECT_EQ(read("drop.txt"), "");
    EXPECT_TRUE(poll_until([&] { return window.title() == "SONDAX - DROPME~1.WAV"; })) << window.title();
    EXPECT_EQ(window.wait(Seconds(90)), 0) << read("stderr.txt");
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
