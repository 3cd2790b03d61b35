// The file browser's pieces below the screen: the listing of a directory,
// the description files, the current directory and the names typed for a
// new file.
#include <string>
#include <vector>

#include "files/current_dir.h"
#include "files/dir_listing.h"
#include "files/new_name.h"
#include "tests/files/files_fixture.h"

namespace {

// Test fixture for directory listings. Touch writes a host file of size bytes, each 1, into the
// folder mapped as drive C:. Folder creates the directory along with any missing parents. The
// listing member holds the result of the last read, whether it came from Names or from a direct
// ReadListing call.
class DirListing : public FilesTest {
protected:
    void Touch(const std::string& name, size_t size = 10) { WriteHostFile(name, Bytes(size, 1)); }
    void Folder(const std::string& name) { std::filesystem::create_directories(HostPath(name)); }

    // Reads into the shared listing, so Find calls after it search this result. It returns the
    // names in listing order, and the tests compare that order along with the names.
    std::vector<std::string> Names(const std::string& dir, const char* mask)
    {
        ReadListing(dir, mask, listing);
        std::vector<std::string> names;
        for (int i = 0; i < listing.count; ++i) names.push_back(listing.entries[i].name);
        return names;
    }

    // A linear search for an exact name among the first count entries. It returns nullptr when no
    // entry has that name.
    const ListEntry* Find(const std::string& name) const
    {
        for (int i = 0; i < listing.count; ++i)
            if (name == listing.entries[i].name) return &listing.entries[i];
        return nullptr;
    }

    Listing listing;
};

// The text's characters as raw bytes without a terminating zero, which is how description files
// are written here.
Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Every listing in these tests ends with these eight drive entries, even when the directory can't
// be read.
const std::vector<std::string> Drives = {"[-A-]", "[-B-]", "[-C-]", "[-D-]", "[-E-]", "[-F-]", "[-G-]", "[-H-]"};

// first is taken by value, so appending to it leaves Drives unchanged.
std::vector<std::string> With(std::vector<std::string> first, const std::vector<std::string>& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// The expected order puts directories first, then the files that match the mask, then the drives.
// SUB/A._OC is a description file, and even the *.* listing leaves it out.
TEST_F(DirListing, DirectoriesThenMatchingFilesThenDrives)
{
    Folder("SUB");
    Folder("SUB/DEEP");
    Touch("SUB/A.VOC");
    Touch("SUB/B.WAV");
    Touch("SUB/A._OC");
    Touch("SUB/C.VOC");
    // Below the root "..": the way up; "." never.
    EXPECT_EQ(Names("C:\\SUB\\", "*.VOC"), With({"..", "DEEP", "A.VOC", "C.VOC"}, Drives));
    EXPECT_EQ(Names("C:\\SUB\\", "*.*"), With({"..", "DEEP", "A.VOC", "B.WAV", "C.VOC"}, Drives));
    // The root listing has no "..". SUB is listed although it does not match *.VOC, because the
    // mask only filters files.
    EXPECT_EQ(Names("C:\\", "*.VOC"), With({"SUB"}, Drives));
    ReadListing("C:\\SUB\\", "*.VOC", listing);
    EXPECT_TRUE(IsDirectory(*Find("..")));
    EXPECT_TRUE(IsDrive(*Find("[-C-]")));
    EXPECT_FALSE(IsDirectory(*Find("[-C-]")));
    EXPECT_FALSE(IsDrive(*Find("A.VOC")));
}

TEST_F(DirListing, AnUnreadableDirectoryListsTheDrivesOnly)
{
    // A directory that does not exist and a drive with no host folder behind it give the same
    // result.
    EXPECT_EQ(Names("C:\\MISSING\\", "*.VOC"), Drives);
    EXPECT_EQ(Names("E:\\", "*.*"), Drives);  // not mapped
}

TEST_F(DirListing, SizesAndDescriptions)
{
    Touch("SOUND.VOC", 12345);
    WriteHostFile("SOUND._OC", TextBytes("A drum loop"));
    Touch("PLAIN.VOC", 3);
    ReadListing("C:\\", "*.VOC", listing);
    const ListEntry* sound = Find("SOUND.VOC");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->size, 12345u);
    // Descriptions are padded with blanks to 36 characters: "A drum loop" is 11 characters,
    // followed by 25 blanks. A sound with no description file gets 36 blanks.
    EXPECT_EQ(std::string(sound->description), "A drum loop" + std::string(25, ' '));
    EXPECT_EQ(std::string(Find("PLAIN.VOC")->description), std::string(36, ' '));
    EXPECT_EQ(Find("SOUND._OC"), nullptr);
}

// The machine keeps what it read of a folder; a sound, a description or a
// size changed outside the program between two openings of the browser shows
// in the second listing.
TEST_F(DirListing, ChangesMadeOutsideShowWhenListedAgain)
{
    Touch("SOUND.VOC", 100);
    WriteHostFile("SOUND._OC", TextBytes("Old words"));
    ReadListing("C:\\", "*.VOC", listing);
    ASSERT_NE(Find("SOUND.VOC"), nullptr);
    ASSERT_EQ(Find("LATER.VOC"), nullptr);

    // Between the two reads, LATER is added and SOUND gets new words and 200 bytes. The second
    // listing must show all of these changes.
    Touch("LATER.VOC", 7);
    WriteHostFile("LATER._OC", TextBytes("Made outside"));
    WriteHostFile("SOUND._OC", TextBytes("New words"));
    Touch("SOUND.VOC", 200);
    ReadListing("C:\\", "*.VOC", listing);
    const ListEntry* later = Find("LATER.VOC");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->size, 7u);
    EXPECT_EQ(std::string(later->description), "Made outside" + std::string(24, ' '));
    EXPECT_EQ(Find("SOUND.VOC")->size, 200u);
    EXPECT_EQ(std::string(Find("SOUND.VOC")->description), "New words" + std::string(27, ' '));
}

TEST_F(DirListing, ControlCharactersOfADescriptionShowAsBlanks)
{
    // CR and LF each become a blank. The text is then blank-filled to 36 characters: "a  b" is 4,
    // plus 32 blanks.
    WriteHostFile("X._OC", Bytes{'a', '\r', '\n', 'b', 0, 7});
    // Room for the description characters and a terminating zero.
    char text[DescriptionChars + 1];
    ReadDescription("C:\\X.VOC", text);
    EXPECT_EQ(std::string(text), "a  b" + std::string(32, ' '));
}

TEST_F(DirListing, TheListingStopsAtItsCapacityWithTheDrivesKept)
{
    // The 420 files F1000 to F1419 plus ZDIR overflow the listing. ZDIR comes first at index 0 and
    // F1000 is at index 1, so F1389 sits at index 390, the last slot for folder entries. The
    // remaining files are dropped, but the drive entries still end the listing.
    for (int i = 0; i < 420; ++i) Touch("F" + std::to_string(1000 + i) + ".VOC");
    Folder("ZDIR");
    ReadListing("C:\\", "*.VOC", listing);
    ASSERT_EQ(listing.count, MaxListEntries);
    EXPECT_EQ(std::string(listing.entries[0].name), "ZDIR");
    EXPECT_EQ(std::string(listing.entries[MaxFolderListEntries - 1].name), "F1389.VOC");
    EXPECT_EQ(std::string(listing.entries[MaxListEntries - 1].name), "[-H-]");
}

TEST_F(DirListing, DescriptionNames)
{
    // The first character of the extension is replaced by '_' and the rest is kept, so A.V8
    // becomes A._8. A name with no extension gets "._" appended. A dot in a directory name such as
    // MY.DIR is not taken as the extension.
    const std::pair<const char*, const char*> cases[] = {
        // clang-format off
        {"SOUND.VOC", "SOUND._OC"},       {"A.V8", "A._8"},
        {"NODOT", "NODOT._"},             {"END.", "END._"},
        // clang-format on
        {"C:\\MY.DIR\\X", "C:\\MY.DIR\\X._"},
        {"C:\\MY.DIR\\X.WAV", "C:\\MY.DIR\\X._AV"},
    };
    for (const auto& [name, description] : cases) EXPECT_EQ(DescriptionName(name), description) << name;
}

TEST_F(DirListing, WrittenDescriptionsHold36CharactersAndAZero)
{
    // Each write gives 37 bytes: the text cut or blank-padded to 36, then a zero. Writing again
    // replaces the file. A missing directory is not created.
    WriteDescription("C:\\NEW.VOC", "short");
    Bytes expected = TextBytes("short");
    expected.resize(36, ' ');
    expected.push_back(0);
    EXPECT_EQ(ReadHostFile("NEW._OC"), expected);
    WriteDescription("C:\\NEW.VOC", std::string(50, 'x').c_str());  // replaced, cut to 36
    Bytes cut(36, 'x');
    cut.push_back(0);
    EXPECT_EQ(ReadHostFile("NEW._OC"), cut);
    WriteDescription("C:\\MISSING\\NEW.VOC", "nowhere");  // skipped without a fault
    EXPECT_FALSE(std::filesystem::exists(HostPath("MISSING")));
}

TEST_F(DirListing, TheCurrentDirectoryHoldsTwelveLevels)
{
    // A drive set directly in ES.Drive is echoed exactly as stored, while ChooseDrive gives an
    // uppercase letter.
    std::strcpy(ES.Drive, "c:");
    EXPECT_EQ(CurrentDirectory(), "c:\\");
    EnterDirectory("SOUNDS");
    EnterDirectory("DRUMS");
    EXPECT_EQ(CurrentDirectory(), "c:\\SOUNDS\\DRUMS\\");
    LeaveDirectory();
    EXPECT_EQ(CurrentDirectory(), "c:\\SOUNDS\\");
    // Twenty entries stop growing at MaxPathLevels. After ChooseDrive the path is the drive root,
    // and leaving it keeps the depth at zero.
    for (int i = 0; i < 20; ++i) EnterDirectory("D");
    EXPECT_EQ(ES.maxPath, MaxPathLevels);
    ChooseDrive('d');
    EXPECT_EQ(CurrentDirectory(), "D:\\");
    LeaveDirectory();
    EXPECT_EQ(ES.maxPath, 0);
}

TEST_F(DirListing, NewNames)
{
    // Typed names are 12 cells; blanks around the name are dropped and letters are uppercased. An
    // expected value with no characters marks a name that must be refused.
    const std::pair<const char*, const char*> cases[] = {
        // typed (12 cells)   kept ("" = refused)
        {"new.voc     ", "NEW.VOC"},
        {"  A.V8      ", "A.V8"},
        // clang-format off
        {"NEWSOUND    ", ""},       // no dot
        {"            ", ""},
        {".VOC        ", ""},       // no name before the dot
        {"A.B.C       ", ""},
        {"C:X.VOC     ", ""},       // a drive
        {"SUB\\X.VOC   ", ""},      // a path
        // clang-format on
        {"..\\X.VOC    ", ""},
        {"A B.VOC     ", ""},
        {"A*.VOC      ", ""},
        {"A?.VOC      ", ""},
        {"A|B.VOC     ", ""},
        {"\x81"
         "BER.VOC    ",
         ""},  // no portable host name
    };
    for (const auto& [typed, kept] : cases) {
        std::string name = "unchanged";
        const bool taken = CleanNewName(typed, name);
        EXPECT_EQ(taken, *kept != '\0') << typed;
        // A refused name must leave the output string untouched, which the "unchanged" marker
        // checks.
        EXPECT_EQ(name, taken ? kept : "unchanged") << typed;
    }
}

}  // namespace
