// A sound file handed to the editor from outside, headless: named on the
// command line or dropped by the script's `drop` step, it is loaded as the
// file browser's All load does, through drive C: when it lies inside it and
// else through a drive of its own folder, where the browser then opens.
#include "tests/e2e/file_dialog_steps.h"
#include "tests/e2e/record_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t WavRateHz = 22050;

class OpenFile : public RecordRun {
protected:
    void SetUp() override
    {
        RecordRun::SetUp();
        configure({});
        samples = ramp_samples(WavRateHz, 1);
        samples.resize(3000);
        fs::create_directories(outside);
        write_wav("take.wav", samples, WavRateHz, 1);
        fs::copy_file(folder / "take.wav", outside / "My Take.wav");
        fs::create_directories(folder / "sounds");
        fs::copy_file(folder / "take.wav", folder / "sounds/Take Two.wav");
    }
    ~OpenFile() override
    {
        std::error_code ignored;
        fs::remove_all(outside.parent_path(), ignored);
    }

    // A folder beside drive C:'s (the test's folder), a blank in its name.
    const fs::path outside = folder.string() + " outside/my sounds";
    std::vector<uint8_t> samples;
};

std::string in_quotes(const fs::path& path) { return "'" + path.string() + "'"; }

TEST_F(OpenFile, NamedOrDroppedItLoadsAsAnAllLoadThroughItsDrive)
{
    const std::string wav = (outside / "My Take.wav").string();
    const struct {
        const char* how;
        std::string args;
        std::string steps;
        const char* name;
        const char* browser;
    } cases[] = {
        {"command line", in_quotes(wav), "", "MYTAKE~1.WAV", "D:\\"},
        {"drop", "", "drop " + wav + "\n", "MYTAKE~1.WAV", "D:\\"},
        {"drop inside C:", "", "drop sounds/Take Two.wav\n", "TAKETW~1.WAV", "C:\\SOUNDS\\"},
        {"--drive D= given", "--drive D=" + in_quotes(folder / "sounds") + " " + in_quotes(wav), "", "MYTAKE~1.WAV",
         "E:\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const Outcome o = run_script(c.steps + "dump d.txt\ndump-buffer b.bin\n", c.args);
        ASSERT_EQ(o.code, 0) << o.err;
        EXPECT_EQ(o.err, "");
        const Dump d = dump("d.txt");
        EXPECT_EQ(bytes("b.bin"), samples);
        EXPECT_EQ(d.at("VOClast"), "3000");
        EXPECT_EQ(d.at("PlaySpeed"), std::to_string(WavRateHz));
        EXPECT_EQ(d.at("FileName"), c.name);
        EXPECT_EQ(d.at("LastFile"), c.name);
        EXPECT_EQ(d.at("Paths"), c.browser);
        EXPECT_EQ(d.at("Changed"), "0");
        EXPECT_EQ(d.at("Undo.steps"), "1");
    }
}

// Ctrl+Z takes a dropped file back like any load: the sound, its length,
// rate and name return; Ctrl+Y loads it again. Either step counts as a change.
TEST_F(OpenFile, CtrlZAfterADropGivesTheSoundBefore)
{
    const Outcome o = run_script("dump before.txt\ndrop " + (outside / "My Take.wav").string()
                                 + "\ndump dropped.txt\nkey ctrl+z\ndump undone.txt\nkey ctrl+y\ndump redone.txt\n"
                                   "dump-buffer redone.bin\n");
    ASSERT_EQ(o.code, 0) << o.err;
    const Dump before = dump("before.txt"), dropped = dump("dropped.txt"), undone = dump("undone.txt"),
               redone = dump("redone.txt");
    EXPECT_EQ(dropped.at("FileName"), "MYTAKE~1.WAV");
    for (const char* field : {"VOClast", "PlaySpeed", "FileName", "LastFile"}) {
        EXPECT_EQ(undone.at(field), before.at(field)) << field;
        EXPECT_EQ(redone.at(field), dropped.at(field)) << field;
    }
    EXPECT_EQ(before.at("Changed"), "0");
    EXPECT_EQ(dropped.at("Changed"), "0");
    EXPECT_EQ(undone.at("Changed"), "1");
    EXPECT_EQ(bytes("redone.bin"), samples);
}

// Changed: 0 at start; 1 after a recording, and still after a save of a
// part of the sound; 0 after a save of all of it and after a load.
TEST_F(OpenFile, ChangedFollowsRecordingsSavesAndLoads)
{
    const Outcome o = run_script("dump start.txt\nkey shift+Tab\ndump recorded.txt\n"
                                     + SaveNewSteps("PART.VOC", true, RangeChoice::Area) + "dump part.txt\n"
                                     + SaveNewSteps("ALL.VOC", true) + "dump all.txt\nkey shift+Tab\n" + "drop "
                                     + (folder / "take.wav").string() + "\ndump loaded.txt\n",
                                 "--audio-in tone:440");
    ASSERT_EQ(o.code, 0) << o.err;
    ASSERT_TRUE(exists("PART.VOC") && exists("ALL.VOC"));
    const std::pair<const char*, const char*> expected[] = {
        {"start.txt", "0"}, {"recorded.txt", "1"}, {"part.txt", "1"}, {"all.txt", "0"}, {"loaded.txt", "0"},
    };
    for (const auto& [file, changed] : expected) EXPECT_EQ(dump(file).at("Changed"), changed) << file;
    EXPECT_EQ(dump("loaded.txt").at("FileName"), "TAKE.WAV");
}

// A file that is not there or cannot be read ends the run with one line and
// code 66, before the editor starts (command line) or at its step (drop).
TEST_F(OpenFile, AMissingOrUnreadableFileEndsWith66)
{
    const struct {
        const char* how;
        std::string args;
        std::string steps;
        std::string reason;
        bool editor_started;
    } cases[] = {
        {"missing on the command line", "gone.wav", "", "no file 'gone.wav'", false},
        {"a folder on the command line", "sounds", "", "'sounds' is not a file", false},
        {"missing dropped", "", "drop gone too.wav\n", "no file 'gone too.wav'", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const Outcome o = run_script(c.steps + "dump d.txt\n", c.args);
        EXPECT_EQ(o.code, 66);
        EXPECT_EQ(o.err, "sondax: " + c.reason + "\n");
        EXPECT_EQ(o.out.empty(), !c.editor_started);
        EXPECT_FALSE(exists("d.txt"));
    }
}

}  // namespace
}  // namespace e2e
