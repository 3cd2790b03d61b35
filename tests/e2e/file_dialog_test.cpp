// The file browser as a user works it, in the real executable: a second
// folder mapped as drive D:, the list read back from screenshots, the
// loaded sound from the buffer dump, the saved files from the folder.
#include "tests/e2e/editor_fixture.h"
#include "tests/e2e/file_dialog_steps.h"
#include "tests/e2e/screen_text.h"

namespace e2e {
namespace {

using Bytes = std::vector<uint8_t>;

// Fixture for the browser tests: each test gets a "sounds" folder that run_with_d maps as drive
// D:, byte helpers over the text-based write and read, and readers that turn a screenshot's list
// back into text rows.
class FileDialog : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Made for every test, even one that puts no file in it, because run_with_d maps this
        // folder as D: and the dialog then lists that drive's root.
        std::filesystem::create_directories(folder / "sounds");
    }

    // Same as run_script, plus the mapping of D: to folder/sounds; to_drive_d only makes sense in
    // scripts run this way.
    Outcome run_with_d(const std::string& script) { return run_script(script, "--drive D=sounds"); }

    // The string is built from the byte range, so zero bytes inside the data are written too, not
    // taken as an end.
    void put(const std::string& name, const Bytes& bytes) const
    {
        write(name, std::string(bytes.begin(), bytes.end()));
    }
    // The counterpart of put: the file's text taken back as bytes, for comparing with a Pattern or
    // a dump-buffer file.
    Bytes bytes(const std::string& name) const
    {
        const std::string text = read(name);
        return Bytes(text.begin(), text.end());
    }

    // The text of list rows 1..13: the name column onwards.
    std::vector<std::string> list_rows(const std::string& png)
    {
        int width = 0, height = 0;
        // The screenshot is taken apart into text cells; width and height are filled in but not
        // used here.
        const std::vector<uint32_t> pixels = screenshot(png, width, height);
        std::vector<std::string> rows;
        // Text column 21, 57 cells wide: a 13-cell name field, an 8-cell size field and 36 cells
        // of description, e.g. "SOUND.VOC    " + "00012kB " + the description padded to 36.
        for (int row = 1; row <= 13; ++row) rows.push_back(ScreenText(pixels, 21, row, 57));
        return rows;
    }

    // The list's first entry name on a screenshot.
    std::string top_name(const std::string& png) { return trimmed(list_rows(png)[0].substr(0, 12)); }

    // Strips only trailing blanks, since each row is read at its full width of 57 cells; leading
    // blanks are kept.
    static std::string trimmed(std::string text)
    {
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }

    // From the load dialog at C:\ to the root of D:.
    std::string to_drive_d(const std::string& mask = "*.VOC")
    {
        const std::vector<std::string> names = ListedNames(folder, "", mask);
        const auto index = static_cast<int>(std::find(names.begin(), names.end(), "[-D-]") - names.begin());
        return ClickEntry(index);
    }
};

// Byte i is i * step + 3, cut to 8 bits, so longer patterns repeat: step 7 gives 3, 10, 17, ...
// and step 1 repeats every 256 bytes.
Bytes Pattern(size_t count, int step)
{
    Bytes out(count);
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(i * step + 3);
    return out;
}

TEST_F(FileDialog, FunctionKeysOpenTheDialogs)
{
    const Outcome o = run_script("key F10\nscreenshot f10.png\nkey Esc\nkey shift+F10\nscreenshot sf10.png\nkey Esc\n"
                                 "key F9\nscreenshot f9.png\nkey Esc\nkey shift+F9\nscreenshot sf9.png\nkey Esc\n"
                                 "screenshot closed.png\n");
    ASSERT_EQ(o.code, 0) << o.err;
    int width = 0, height = 0;
    // The dialog's title is read from text row 10, column 2, nine cells wide; once the last Esc
    // has closed the dialog, those cells are blank.
    for (const auto& [png, title] :
         {std::pair{"f10.png", "Load File"}, std::pair{"sf10.png", "Load File"}, std::pair{"f9.png", "Save File"},
          std::pair{"sf9.png", "Save File"}, std::pair{"closed.png", "         "}})
        EXPECT_EQ(ScreenText(screenshot(png, width, height), 2, 10, 9), title) << png;
}

TEST_F(FileDialog, ShowsADescriptionAndHidesItsFile)
{
    put("sounds/SOUND.VOC", Pattern(12345, 1));
    const std::string description = "Kick drum, dry, 22 kHz, from a 909 ";
    // The description file's name is the sound's name with the first extension letter turned into
    // '_'; ListedNames drops any name containing "._", so it is not counted as an entry.
    put("sounds/SOUND._OC", Bytes(description.begin(), description.end()));  // 35 of 36 characters
    const Outcome o = run_with_d(OpenLoadDialog() + ClickFilter(1) + to_drive_d()
                                 + "screenshot list.png\n"
                                   "dump in.txt\nkey Esc\ndump out.txt\n");
    ASSERT_EQ(o.code, 0) << o.err;
    const std::vector<std::string> rows = list_rows("list.png");
    // The 35-character description is padded with one blank to fill its 36-cell column.
    EXPECT_EQ(rows[0], "SOUND.VOC    00012kB " + description + std::string(36 - description.size(), ' ')) << rows[0];
    EXPECT_EQ(trimmed(rows[1]), "[-A-]");  // SOUND._OC is not listed
    EXPECT_EQ(dump("in.txt")["Paths"], "D:\\");
    Dump out = dump("out.txt");
    EXPECT_EQ(out["Paths"], "D:\\");  // kept after the dialog
    // Nothing was loaded, so the sound keeps its starting name while Paths keeps the drive chosen
    // in the dialog.
    EXPECT_EQ(out["FileName"], "NoName");
}

// Directories come first and show [DIRECTORY]; sizes up to 10000 bytes are shown as plain numbers,
// larger ones in kB: 10001 / 1024 = 9.77, cut to 9, gives "00009kB".
TEST_F(FileDialog, SizesDirectoriesAndDrivesInTheList)
{
    std::filesystem::create_directories(folder / "sounds" / "LOOPS");
    put("sounds/SMALL.WAV", Pattern(10000, 1));
    put("sounds/BIG.WAV", Pattern(10001, 1));
    const Outcome o = run_with_d(OpenLoadDialog() + to_drive_d() + ClickFilter(2) + "screenshot list.png\n");
    ASSERT_EQ(o.code, 0) << o.err;
    const std::vector<std::string> rows = list_rows("list.png");
    EXPECT_EQ(trimmed(rows[0]), "LOOPS        [DIRECTORY]");
    EXPECT_EQ(trimmed(rows[1]), "BIG.WAV      00009kB");
    EXPECT_EQ(trimmed(rows[2]), "SMALL.WAV    10000");
    EXPECT_EQ(trimmed(rows[3]), "[-A-]");
}

// Sizes of a million kilobytes and more are shown in megabytes, so that the
// column stays clear of the description; sizes of 4 GB and more as the
// largest a directory search gives. The files are sparse: no disk is used.
TEST_F(FileDialog, SizesOfGigabytesInTheList)
{
    // Worked sizes: 1023999999 / 1024 = 999999 kB still fits; 1024000000 / 1024 = 1000000 kB
    // switches to MB, 1024000000 / 1048576 = 976; 4294967295 / 1048576 = 4095; 5000000000 is shown
    // like 4294967295.
    const std::pair<const char*, uintmax_t> files[]
        = {{"A.WAV", 1023999999}, {"B.WAV", 1024000000}, {"C.WAV", 4294967295}, {"D.WAV", 5000000000}};
    for (const auto& [name, size] : files) {
        // put creates the empty file, then resize_file sets its length without writing any data.
        put(std::string("sounds/") + name, {});
        std::filesystem::resize_file(folder / "sounds" / name, size);
    }
    const Outcome o = run_with_d(OpenLoadDialog() + to_drive_d() + ClickFilter(2) + "screenshot list.png\n");
    ASSERT_EQ(o.code, 0) << o.err;
    const std::vector<std::string> rows = list_rows("list.png");
    EXPECT_EQ(rows[0], "A.WAV        999999kB" + std::string(36, ' '));
    EXPECT_EQ(rows[1], "B.WAV        00976MB " + std::string(36, ' '));
    EXPECT_EQ(trimmed(rows[2]), "C.WAV        04095MB");
    EXPECT_EQ(trimmed(rows[3]), "D.WAV        04095MB");
}

TEST_F(FileDialog, ADotlessNewNameIsNotSavedAndTheDialogStaysOpen)
{
    // The first try, a name without a dot, must leave the dialog open so that the second New click
    // still works; fresh.v8 is typed in lower case and is expected back as FRESH.V8.
    const Outcome o
        = run_script(OpenSaveDialog() + ClickNewButton()
                     + "type NEWSOUND\nkey Enter\n"
                       "screenshot open.png\ndump open.txt\n"
                     + ClickNewButton() + "type fresh.v8\nkey Enter\n" + TypeSteps("Fresh take,  second mic, loud end")
                     + "key Enter\n" + ConfirmRange(RangeChoice::All) + "dump saved.txt\n");
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_FALSE(exists("NEWSOUND"));
    EXPECT_FALSE(exists("NEWSOUND._"));
    int width = 0, height = 0;
    EXPECT_EQ(ScreenText(screenshot("open.png", width, height), 2, 10, 9), "Save File");
    EXPECT_FALSE(dump("open.txt").empty());
    // The second name is taken, in upper case, with its description; the
    // New path leaves FileName and Uses alone.
    ASSERT_TRUE(exists("FRESH.V8"));
    // The 33-character description goes through TypeSteps as "Fresh take,  se", "cond mic, loud"
    // plus a Space key, and "end"; it is stored padded to 36 cells and ended with a zero byte.
    std::string expected = "Fresh take,  second mic, loud end" + std::string(3, ' ');
    expected += '\0';
    EXPECT_EQ(read("FRESH._8"), expected);
    Dump saved = dump("saved.txt");
    EXPECT_EQ(saved["FileName"], "NoName");
    EXPECT_EQ(saved["Uses"], "2");  // the All choice in the range box
}

TEST_F(FileDialog, NamesWithAPathOrDriveAreRefused)
{
    std::filesystem::create_directories(folder / "SUB");
    // Both names are refused, so the dialog is still open for the Cancel click; nothing may be
    // written into SUB, neither the sound nor a description.
    const Outcome o = run_script(OpenSaveDialog() + ClickNewButton() + "type SUB\\X.VOC\nkey Enter\n" + ClickNewButton()
                                 + "type D:X.VOC\nkey Enter\n" + ClickCancelButton() + "dump after.txt\n");
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_FALSE(exists("SUB/X.VOC"));
    EXPECT_FALSE(exists("SUB/X._OC"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "SUB"), {}), 0);
}

TEST_F(FileDialog, AKeySelectsTheEntryUnderThePointer)
{
    const Bytes sound = Pattern(2000, 7);
    put("TAKE.SND", sound);
    put("OTHER.SND", Pattern(50, 1));
    const std::vector<std::string> names = ListedNames(folder, "", "*.SND");
    const auto index = static_cast<int>(std::find(names.begin(), names.end(), "TAKE.SND") - names.begin());
    // ClickEntry with a key only moves the pointer over TAKE.SND and presses x; no click takes
    // place, yet the range box must open as after a click.
    const Outcome o = run_script(OpenLoadDialog() + ClickFilter(3) + ClickEntry(index, "x")
                                 + ConfirmRange(RangeChoice::All) + "dump d.txt\ndump-buffer b.bin\n");
    ASSERT_EQ(o.code, 0) << o.err;
    Dump d = dump("d.txt");
    EXPECT_EQ(d["FileName"], "TAKE.SND");
    EXPECT_EQ(d["Fileliste.Filter"], "4");
    EXPECT_EQ(d["VOClast"], "2000");
    // A .SND file is loaded raw: VOClast is its length, 2000, and the buffer holds every byte of
    // it.
    EXPECT_EQ(bytes("b.bin"), sound);
}

TEST_F(FileDialog, ScrollsThroughAFolderOfMoreThanThirteenFiles)
{
    // N10..N39 keep two-digit numbers, so the names also sort as their numbers.
    for (int i = 0; i < 30; ++i) put("sounds/N" + std::to_string(10 + i) + ".VOC", Pattern(10, 1));
    // D:\ lists 30 files and 8 drives: 38 entries.
    const Outcome o = run_with_d(
        OpenLoadDialog() + ClickFilter(1) + to_drive_d() + "screenshot top.png\n" + ClickDownButton()
        + "screenshot down1.png\n" + ClickDownButton() + "screenshot down2.png\n" + ClickDownButton()
        + "screenshot down3.png\n" + ClickUpButton() + "screenshot up1.png\n" + ClickUpButton("right")
        + "screenshot upright.png\n" + ClickDownButton("right") + "screenshot downright.png\n" + "key Esc\n");
    ASSERT_EQ(o.code, 0) << o.err;
    // Each down click moves the top by 13 entries: 0, 13, 26 show N10, N23, N36; from 26, N36..N39
    // and the eight drives fill rows 1..12 and row 13 stays empty.
    EXPECT_EQ(top_name("top.png"), "N10.VOC");
    EXPECT_EQ(top_name("down1.png"), "N23.VOC");
    EXPECT_EQ(top_name("down2.png"), "N36.VOC");
    EXPECT_EQ(trimmed(list_rows("down2.png")[11]), "[-H-]");
    EXPECT_EQ(trimmed(list_rows("down2.png")[12]), "");
    EXPECT_EQ(top_name("down3.png"), "[-H-]");  // past the end: the last entry alone
    // After the third down click the top is entry 37, the last one; one up click moves back 13
    // entries to 24, which is N34.
    EXPECT_EQ(top_name("up1.png"), "N34.VOC");
    // The right button: the top, and the last 13 entries.
    EXPECT_EQ(top_name("upright.png"), "N10.VOC");
    // A right click on down shows the last 13 of the 38 entries, starting at 38 - 13 = 25, which
    // is N35.
    EXPECT_EQ(top_name("downright.png"), "N35.VOC");
    EXPECT_EQ(trimmed(list_rows("downright.png")[12]), "[-H-]");
}

TEST_F(FileDialog, ADriveEntryOpensThatDrivesRootAtTheTop)
{
    std::filesystem::create_directories(folder / "SUB" / "DEEP");
    for (int i = 0; i < 20; ++i) put("SUB/F" + std::to_string(10 + i) + ".VOC", Pattern(10, 1));
    put("sounds/FIRST.VOC", Pattern(10, 1));
    const std::vector<std::string> root = ListedNames(folder, "", "*.VOC");
    const auto sub = static_cast<int>(std::find(root.begin(), root.end(), "SUB") - root.begin());
    // In C:\SUB\: "..", DEEP, 20 files, the drives: [-D-] is entry 25.
    const Outcome o = run_with_d(OpenLoadDialog() + ClickFilter(1) + ClickEntry(sub) + "dump sub.txt\n"
                                 + ClickDownButton() + "screenshot scrolled.png\n" + ClickAt(200, ListRowY(25 - 13 + 1))
                                 + "screenshot d.png\ndump d.txt\nkey Esc\n");
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(dump("sub.txt")["Paths"], "c:\\SUB\\");
    EXPECT_EQ(trimmed(list_rows("scrolled.png")[12].substr(0, 12)), "[-D-]");
    EXPECT_EQ(dump("d.txt")["Paths"], "D:\\");
    // Opening a drive starts at its root: Paths is D:\, maxPath is 0, and the list begins at its
    // first entry.
    EXPECT_EQ(dump("d.txt")["maxPath"], "0");
    EXPECT_EQ(top_name("d.png"), "FIRST.VOC");
}

TEST_F(FileDialog, DirectoriesAreEnteredAndLeft)
{
    std::filesystem::create_directories(folder / "A" / "B");
    const Outcome o = run_script(OpenLoadDialog() + ClickFilter(1) + ClickEntry(0) + "dump a.txt\n" + ClickEntry(1)
                                 + "dump b.txt\n" + ClickEntry(0) + "dump up.txt\nkey Esc\n");
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(dump("a.txt")["Paths"], "c:\\A\\");
    EXPECT_EQ(dump("b.txt")["Paths"], "c:\\A\\B\\");
    EXPECT_EQ(dump("up.txt")["Paths"], "c:\\A\\");
}

TEST_F(FileDialog, AnAreaLoadKeepsTheRestAndAnAllLoadReplacesIt)
{
    const Bytes first = Pattern(3000, 3);
    const Bytes second = Pattern(500, 11);
    put("FIRST.SND", first);
    put("SECOND.SND", second);
    // The marked area starts at 10 (Auss0 at start).
    const Outcome o = run_script(LoadSteps(folder, "FIRST.SND") + LoadSteps(folder, "SECOND.SND", RangeChoice::Area)
                                 + "dump area.txt\ndump-buffer area.bin\n" + LoadSteps(folder, "SECOND.SND")
                                 + "dump all.txt\ndump-buffer all.bin\n");
    ASSERT_EQ(o.code, 0) << o.err;
    Bytes expected = first;
    // The Area load writes SECOND's 500 bytes from offset 10 over FIRST and keeps its length of
    // 3000; the following All load leaves only SECOND's 500 bytes, starting at 0.
    std::copy(second.begin(), second.end(), expected.begin() + 10);
    EXPECT_EQ(bytes("area.bin"), expected);
    Dump area = dump("area.txt");
    EXPECT_EQ(area["VOClast"], "3000");
    EXPECT_EQ(area["Ferste"], "10");
    EXPECT_EQ(area["Uses"], "1");  // the next range box opens on Area
    EXPECT_EQ(bytes("all.bin"), second);
    Dump all = dump("all.txt");
    EXPECT_EQ(all["VOClast"], "500");
    EXPECT_EQ(all["Ferste"], "0");
    EXPECT_EQ(all["Uses"], "1");
    EXPECT_EQ(all["FileName"], "SECOND.SND");
}

TEST_F(FileDialog, CancelledDialogsChangeNothing)
{
    put("TAKE.SND", Pattern(100, 1));
    const std::vector<std::string> names = ListedNames(folder, "", "*.SND");
    const auto index = static_cast<int>(std::find(names.begin(), names.end(), "TAKE.SND") - names.begin());
    const Outcome o
        = run_script(OpenLoadDialog() + ClickCancelButton() + OpenLoadDialog() + ClickFilter(3) + ClickEntry(index)
                     + ClickAt(400, 180) /* Cancel in the range box */ + "dump d.txt\n");
    ASSERT_EQ(o.code, 0) << o.err;
    Dump d = dump("d.txt");
    EXPECT_EQ(d["FileName"], "NoName");
    EXPECT_EQ(d["VOClast"], "0");
    // Nothing was loaded, and the pointer may again move over the whole 640 x 480 screen, so
    // neither cancelled dialog leaves a limit on it.
    EXPECT_EQ(d["hw.mouse.range"], "0,0,639,479");
}

TEST_F(FileDialog, SavingOverAListedFileEditsItsDescription)
{
    put("OLD.VOC", Pattern(10, 1));
    put("OLD._OC", Bytes{'o', 'l', 'd'});
    put("TAKE.SND", Pattern(400, 5));
    const std::vector<std::string> names = ListedNames(folder, "", "*.VOC");
    const auto index = static_cast<int>(std::find(names.begin(), names.end(), "OLD.VOC") - names.begin());
    // A click on a listed name opens that file's description for editing: the cursor is on cell 0,
    // Backspace there does nothing, X replaces 'o', two Right keys reach cell 3, and Backspace
    // clears the 'd', giving "Xl" followed by blanks.
    const Outcome o = run_script(LoadSteps(folder, "TAKE.SND") + OpenSaveDialog() + ClickFilter(1)
                                 + ClickHeaderOption(false) + ClickEntry(index) + "key Backspace\ntype X\n"
                                 + "key Right\nkey Right\nkey Backspace\nkey Enter\n" + ConfirmRange(RangeChoice::All)
                                 + "dump d.txt\n");
    ASSERT_EQ(o.code, 0) << o.err;
    // The cursor starts at the first cell: Backspace there does nothing.
    std::string expected = "Xl " + std::string(33, ' ');
    expected += '\0';
    EXPECT_EQ(read("OLD._OC"), expected);
    // The saved content is TAKE.SND's 400 bytes, written with no header, and FileName becomes the
    // file saved over.
    EXPECT_EQ(bytes("OLD.VOC"), Pattern(400, 5));  // raw: the header option is off
    Dump d = dump("d.txt");
    EXPECT_EQ(d["FileName"], "OLD.VOC");
    EXPECT_EQ(d["SaveHeader"], "0");
}

// The pointer is shown in the All/Area/View box of the browser and, after a
// load or a save started from the panel, back on the panel.
TEST_F(FileDialog, ThePointerShowsInTheRangeBoxAndAfterTheCommand)
{
    put("TAKE.SND", Pattern(100, 1));
    const std::vector<std::string> snd = ListedNames(folder, "", "*.SND");
    const auto index = static_cast<int>(std::find(snd.begin(), snd.end(), "TAKE.SND") - snd.begin());
    // Two Enter keys after the name accept the name and then an empty description; the box dumps
    // are taken while the range box is open.
    const Outcome o = run_script(OpenLoadDialog() + ClickFilter(3) + ClickEntry(index) + "dump box.txt\n"
                                 + ConfirmRange(RangeChoice::All) + "dump loaded.txt\n" + OpenSaveDialog()
                                 + ClickHeaderOption(false) + ClickNewButton()
                                 + "type COPY.SND\nkey Enter\nkey Enter\ndump savebox.txt\n"
                                 + ConfirmRange(RangeChoice::All) + "dump saved.txt\n");
    ASSERT_EQ(o.code, 0) << o.err;
    for (const char* name : {"box.txt", "loaded.txt", "savebox.txt", "saved.txt"})
        EXPECT_EQ(dump(name)["hw.mouse"].back(), '1') << name;
    EXPECT_EQ(bytes("COPY.SND"), Pattern(100, 1));
}

// The name of the file last loaded or saved (the window's title): a save
// under a new name changes it, while FileName keeps the loaded file's.
TEST_F(FileDialog, TheLastFileIsTheOneLastLoadedOrSaved)
{
    put("sounds/TAKE.SND", Pattern(100, 1));
    // to_drive_d is given "*.SND" because the filter was set to *.SND before it; on D: TAKE.SND is
    // entry 0, since sounds holds no directory.
    const Outcome o = run_with_d("dump start.txt\n" + OpenLoadDialog() + ClickFilter(3) + to_drive_d("*.SND")
                                 + ClickEntry(0) + ConfirmRange(RangeChoice::All) + "dump loaded.txt\n"
                                 + SaveNewSteps("NEW.SND", false) + "dump saved.txt\n");
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(dump("start.txt")["LastFile"], "");
    Dump loaded = dump("loaded.txt"), saved = dump("saved.txt");
    EXPECT_EQ(loaded["LastFile"], "TAKE.SND");
    EXPECT_EQ(saved["LastFile"], "NEW.SND");
    // The save under a new name changes LastFile but not FileName, which still names the loaded
    // TAKE.SND.
    EXPECT_EQ(saved["FileName"], "TAKE.SND");
    EXPECT_TRUE(exists("sounds/NEW.SND"));
}

// Loading a file and saving it over itself, three times: the length and
// every byte stay, the headers are not taken for samples.
TEST_F(FileDialog, LoadAndSaveOverItselfKeepsTheFile)
{
    const Bytes samples = Pattern(4000, 5);
    // 8000 Hz mono, 8 bits, as the editor writes them.
    Bytes wav
        = {'R',  'I',  'F', 'F', 0xC4, 0x0F, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16,   0,    0, 0, 1, 0, 1, 0,
           0x40, 0x1F, 0,   0,   0x40, 0x1F, 0, 0, 1,   0,   8,   0,   'd', 'a', 't', 'a', 0xA0, 0x0F, 0, 0};
    wav.insert(wav.end(), samples.begin(), samples.end());
    const std::string signature = "Creative Voice File\x1A\x1A";
    Bytes voc(signature.begin(), signature.end());
    voc.insert(voc.end(), {0, 0x0A, 0x01, 0x29, 0x11, 1, 0xA2, 0x0F, 0, 131, 0});
    voc.insert(voc.end(), samples.begin(), samples.end());
    voc.push_back(0);
    put("LOOP.WAV", wav);
    put("LOOP.VOC", voc);
    std::string script;
    for (const char* name : {"LOOP.WAV", "LOOP.VOC"}) {
        const int filter = FilterRow(name);
        // The index is worked out once per file: saving over it adds no listed entry, since any
        // description file has "._" in its name.
        const std::vector<std::string> names = ListedNames(folder, "", FilterMask(filter));
        const auto index = static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
        for (int round = 0; round < 3; ++round) {
            const std::string n = std::string(name) + std::to_string(round);
            // Each round loads the file, records length, speed and buffer, then saves over the
            // same listed entry, with Enter keeping its description.
            script += LoadSteps(folder, name) + "dump " + n + ".txt\ndump-buffer " + n + ".bin\n" + OpenSaveDialog()
                + ClickFilter(filter) + ClickEntry(index) + "key Enter\n" + ConfirmRange(RangeChoice::All);
        }
    }
    const Outcome o = run_script(script);
    ASSERT_EQ(o.code, 0) << o.err;
    for (const char* name : {"LOOP.WAV", "LOOP.VOC"}) {
        for (int round = 0; round < 3; ++round) {
            const std::string n = std::string(name) + std::to_string(round);
            EXPECT_EQ(dump(n + ".txt")["VOClast"], "4000") << n;
            EXPECT_EQ(dump(n + ".txt")["PlaySpeed"], "8000") << n;
            EXPECT_EQ(bytes(n + ".bin"), samples) << n;
        }
    }
    EXPECT_EQ(bytes("LOOP.WAV"), wav);
    EXPECT_EQ(bytes("LOOP.VOC"), voc);
}

}  // namespace
}  // namespace e2e
