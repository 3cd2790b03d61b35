// The file commands' error lines as a user meets them, in the real
// executable: a dialog confirmed with a click still has its button down when
// the error shows, and the two red lines stay until a key; a failed save
// leaves no description of a file that is not there; a file longer than the
// edit buffer is cut with a message.
#include <unistd.h>

#include "tests/e2e/editor_fixture.h"
#include "tests/e2e/file_dialog_steps.h"
#include "tests/e2e/screen_text.h"
#include "tests/tools_needed.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string ContinueHint = "Taste oder Mausklick f\x81r weiter.";

// Field i of hw.mouse: x, y, buttons, visible.
std::string MouseField(Dump d, int i)
{
    std::string fields = d["hw.mouse"] + ",";
    for (; i > 0; --i) fields.erase(0, fields.find(',') + 1);
    return fields.substr(0, fields.find(','));
}

class FileErrors : public EditorTest {
protected:
    // Runs the script as a user without the power to read or write any
    // file: root would otherwise open a mode-000 file and write into a
    // read-only folder.
    Outcome run_as_user(const std::string& script, const std::string& args = "")
    {
        write("script.txt", script);
        const std::string prefix = ::geteuid() == 0 ? "setpriv --inh-caps=-all --bounding-set=-all" : "";
        return run("--headless --script script.txt " + args, prefix);
    }

    // Text rows 6 and 7 from column 0, as long as the message and the hint.
    std::pair<std::string, std::string> error_rows(const std::string& png, size_t message_length)
    {
        int width = 0, height = 0;
        const std::vector<uint32_t> pixels = screenshot(png, width, height);
        return {ScreenText(pixels, 0, 6, static_cast<int>(message_length)),
                ScreenText(pixels, 0, 7, static_cast<int>(ContinueHint.size()))};
    }

    static std::string index_step(const std::vector<std::string>& names, const std::string& name)
    {
        return ClickEntry(static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin()));
    }
};

// A save into a read-only folder and a load of a listed file that cannot be
// opened, both confirmed with a click on OK: the lines are on the screen
// after the click and the release, and go with the key that ends the wait
// (F2, which only redraws the panel).
TEST_F(FileErrors, ErrorLinesAfterAClickStayUntilAKey)
{
    if (::geteuid() == 0) SONDAX_NEED_TOOLS("setpriv");
    fs::create_directories(folder / "ro");
    fs::permissions(folder / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    write("LOCKED.VOC", "Creative Voice File");
    fs::permissions(folder / "LOCKED.VOC", fs::perms::none);
    const std::vector<std::string> root = ListedNames(folder, "", "*.VOC");
    struct Case {
        const char* what;
        std::string steps;
        std::string message;
    } cases[] = {
        {"save into a read-only folder",
         OpenSaveDialog() + index_step(root, "[-D-]") + ClickNewButton() + "type NEW.VOC\nkey Enter\nkey Enter\n"
             + ConfirmRange(RangeChoice::All),
         "Fehler: Datei kann nicht gespeichert werden !!"},
        {"load of a mode-000 file", LoadSteps(folder, "LOCKED.VOC"),
         "Fehler: Datei kann nicht ge\x94"
         "ffnet werden !!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = run_as_user(c.steps
                                          + "screenshot error.png\ndump error.txt\nkey F2\nscreenshot after.png\n"
                                            "dump after.txt\n",
                                      "--drive D=ro");
        ASSERT_EQ(o.code, 0) << o.err;
        EXPECT_EQ(error_rows("error.png", c.message.size()), std::make_pair(c.message, ContinueHint));
        EXPECT_EQ(MouseField(dump("error.txt"), 2), "0") << "the button is up again";
        const auto after = error_rows("after.png", c.message.size());
        EXPECT_NE(after.first, c.message);
        EXPECT_NE(after.second, ContinueHint);
        EXPECT_EQ(dump("after.txt")["FileName"], "NoName");
    }
    EXPECT_TRUE(fs::is_empty(folder / "ro"));
}

// The save of a new file that fails part-way (the file size limit of the
// process, as a full disk would) leaves neither the file nor its
// description; a file saved over keeps both.
TEST_F(FileErrors, AFailedSaveLeavesNoDescriptionOfAFileThatIsNotThere)
{
    std::string sound(100000, '\0');
    for (size_t i = 0; i < sound.size(); ++i) sound[i] = static_cast<char>(i * 7);
    write("TAKE.SND", sound);
    write("KEEP.WAV", "old");
    write("KEEP._AV", "kept description" + std::string(20, ' ') + '\0');
    const std::vector<std::string> wavs = ListedNames(folder, "", "*.WAV");
    write("script.txt",
          LoadSteps(folder, "TAKE.SND") + SaveNewSteps("FULL.WAV", true, RangeChoice::All, "full") + "key F2\n"
              + OpenSaveDialog() + ClickFilter(2) + index_step(wavs, "KEEP.WAV") + "key Enter\n"
              + ConfirmRange(RangeChoice::All) + "key F2\ndump d.txt\n");
    // dash counts the limit in blocks of 512 bytes: 32 KB.
    const Outcome o = run("--headless --script script.txt", "ulimit -f 64 && trap '' XFSZ &&");
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_FALSE(exists("FULL.WAV"));
    EXPECT_FALSE(exists("FULL._AV"));
    EXPECT_FALSE(exists("SONDAX$$.TMP"));
    EXPECT_EQ(read("KEEP.WAV"), "old");
    EXPECT_EQ(read("KEEP._AV"), "kept description" + std::string(20, ' ') + '\0');
    EXPECT_EQ(dump("d.txt")["LastFile"], "TAKE.SND") << "no file was saved";
}

// A file longer than the room in the edit buffer loads what fits and says
// that it was cut; saving that sound keeps what was loaded.
TEST_F(FileErrors, AFileLongerThanTheEditBufferIsCutWithAMessage)
{
    write("SONDAX.INI",
          "EditSize=5000\nBufferSize=1000\nDrive=c:\nINSoundCard=SoundBlasterPro\n"
          "OUTSoundCard=SoundBlasterPro\nSB-DMAChannel=1\n");
    std::string sound(7000, '\0');
    for (size_t i = 0; i < sound.size(); ++i) sound[i] = static_cast<char>(i * 3);
    write("LONG.SND", sound);
    const std::string message = "Fehler: Datei gr\x94\xE1"
                                "er als der Edit-Buffer, gek\x81rzt !!";
    const Outcome o = run_script(LoadSteps(folder, "LONG.SND")
                                 + "screenshot error.png\nkey F2\ndump d.txt\n"
                                   "dump-buffer b.bin\n");
    ASSERT_EQ(o.code, 0) << o.err;
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = screenshot("error.png", width, height);
    EXPECT_EQ(ScreenText(pixels, 0, 6, static_cast<int>(message.size())), message);
    EXPECT_EQ(ScreenText(pixels, 0, 7, static_cast<int>(ContinueHint.size())), ContinueHint);
    EXPECT_EQ(dump("d.txt")["VOClast"], "4999") << "a raw file loads one byte less than the room";
    EXPECT_EQ(read("b.bin"), sound.substr(0, 4999));
}

}  // namespace
}  // namespace e2e
