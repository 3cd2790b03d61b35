#include "machine/dos_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "machine/dos_names.h"

namespace fs = std::filesystem;
using machine::DosFiles;
using platform::DosFind;

namespace {

// A drive C: with sound files under long, lower-case and clashing names,
// a subdirectory, a read-only and a hidden file, links inside and out, and a
// pipe; a drive D:; and a folder outside both that must stay out of reach.
class DosFilesTest : public ::testing::Test {
protected:
    fs::path base, c, d, outside;
    std::array<std::string, 8> drives;

    void SetUp() override
    {
        char pattern[] = "/tmp/sondax_dos_XXXXXX";
        base = mkdtemp(pattern);
        c = base / "c";
        d = base / "d";
        outside = base / "outside";
        for (const fs::path& dir : {c, d, outside, c / "Sounds", c / "Long Folder Name"}) fs::create_directory(dir);
        write(c / "SOUND.VOC", std::string(100, 's'));
        write(c / "SOUND._OC", "description");
        write(c / "lower.voc", "lower");
        write(c / "A Long Name 1.voc", "first long");
        write(c / "A Long Name 2.voc", "second long");
        write(c / "CLASH.VOC", "upper clash");
        write(c / "clash.voc", "lower clash");
        write(c / "readme", "no extension");
        write(c / ".hidden.voc", "hidden");
        write(c / "RO.VOC", "read only");
        fs::permissions(c / "RO.VOC", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        write(c / "Sounds" / "x.voc", "x");
        write(outside / "secret.voc", "secret");
        fs::create_symlink(c / "SOUND.VOC", c / "inner.voc");
        fs::create_symlink(outside / "secret.voc", c / "ESCAPE.VOC");
        fs::create_symlink(outside, c / "escdir");
        fs::create_symlink(outside / "planted.voc", c / "DANGLE.VOC");
        mkfifo((c / "PIPE.VOC").c_str(), 0644);
        drives[2] = c.string();
        drives[3] = d.string();
    }
    void TearDown() override { fs::remove_all(base); }

    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
    static std::string read(const fs::path& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string read(std::FILE* file)
    {
        std::string text;
        if (!file) return "<not opened>";
        for (int ch; (ch = std::fgetc(file)) != EOF;) text += static_cast<char>(ch);
        std::fclose(file);
        return text;
    }

    static std::vector<std::string> names(DosFiles& dos, const char* pattern, uint8_t attrib)
    {
        std::vector<std::string> found;
        DosFind entry;
        for (bool more = dos.find_first(pattern, attrib, entry); more; more = dos.find_next(entry))
            found.push_back(entry.name);
        return found;
    }
    static DosFind first(DosFiles& dos, const char* pattern, uint8_t attrib)
    {
        DosFind entry;
        EXPECT_TRUE(dos.find_first(pattern, attrib, entry)) << pattern;
        return entry;
    }
};

using Names = std::vector<std::string>;

TEST_F(DosFilesTest, SearchListsShortNamesSortedWithDosAttributeRules)
{
    DosFiles dos(drives);
    // The file dialog's file search: read-only, hidden and archive files.
    EXPECT_EQ(names(dos, "C:\\*.VOC", 0x23),
              (Names{"ALONGN~1.VOC", "ALONGN~2.VOC", "CLASH.VOC", "CLASH~1.VOC", "HIDDEN~1.VOC", "INNER.VOC",
                     "LOWER.VOC", "RO.VOC", "SOUND.VOC"}));
    // Plain search: no hidden files, no directories; "*.*" also matches names without a dot.
    EXPECT_EQ(names(dos, "*.*", 0),
              (Names{"ALONGN~1.VOC", "ALONGN~2.VOC", "CLASH.VOC", "CLASH~1.VOC", "INNER.VOC", "LOWER.VOC", "README",
                     "RO.VOC", "SOUND.VOC", "SOUND._OC"}));
    EXPECT_EQ(names(dos, "c:*", 0), (Names{"README"}));  // "*" alone: no extension
    EXPECT_EQ(names(dos, "c:\\S?UND.*", 0), (Names{"SOUND.VOC", "SOUND._OC"}));
    // Directories only when asked; a root has no "." or "..", links out are not shown.
    EXPECT_EQ(names(dos, "c:\\*.", 0x10), (Names{"LONGFO~1", "README", "SOUNDS"}));
    EXPECT_EQ(names(dos, "c:/sounds/*.*", 0x10), (Names{".", "..", "X.VOC"}));
    EXPECT_EQ(names(dos, "c:\\Sounds\\*.*", 0), (Names{"X.VOC"}));
    EXPECT_TRUE(names(dos, "c:\\*.WAV", 0x37).empty());
    EXPECT_TRUE(names(dos, "c:\\NOWHERE\\*.*", 0x10).empty());

    const DosFind sound = first(dos, "c:\\SOUND.VOC", 0);
    EXPECT_EQ(sound.size, 100u);
    EXPECT_EQ(sound.attrib, 0x20);
    EXPECT_EQ(first(dos, "c:\\RO.VOC", 0).attrib, 0x21);
    EXPECT_EQ(first(dos, "c:\\HIDDEN~1.VOC", 0x02).attrib, 0x22);
    EXPECT_EQ(first(dos, "c:\\SOUNDS", 0x10).attrib, 0x10);
}

TEST(DosNames, WildcardMatchingFollowsTheEightPlusThreeFields)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        // clang-format off
        {"*.*", "README", true},   {"*.*", "A.VOC", true},      {"*", "README", true},
        {"*", "A.VOC", false},      {"*.voc", "A.VOC", true},    {"*.VOC", "A.VO", false},
        {"*.V8", "A.V8", true},     {"*.V8", "A.V8X", false},    {"A?.VOC", "A.VOC", true},
        {"A?.VOC", "AB.VOC", true}, {"A?.VOC", "ABC.VOC", false}, {"AB*X.*", "ABQ.TXT", true},
        {"*.*", "..", true},        {"*.VOC", "..", false},      {"SOUND.VOC", "SOUNDS", false},
        // clang-format on
    };
    for (const Case& test : cases)
        EXPECT_EQ(machine::matches_pattern(test.pattern, test.name), test.match) << test.pattern << " " << test.name;
}

TEST_F(DosFilesTest, AliasesAreStableAndOpenTheHostFile)
{
    DosFiles dos(drives);
    const Names listing = names(dos, "*.VOC", 0x23);
    EXPECT_EQ(names(dos, "*.VOC", 0x23), listing);
    EXPECT_EQ(dos.short_name(c.string(), "A Long Name 1.voc"), "ALONGN~1.VOC");
    EXPECT_EQ(dos.short_name(c.string(), "lower.voc"), "LOWER.VOC");
    EXPECT_EQ(dos.short_name(c.string(), "Long Folder Name"), "LONGFO~1");

    EXPECT_EQ(read(dos.open("C:\\ALONGN~1.VOC", "rb")), "first long");
    EXPECT_EQ(read(dos.open("c:\\alongn~2.voc", "rb")), "second long");
    EXPECT_EQ(read(dos.open("c:\\a long name 1.VOC", "rb")), "first long");  // the host name, any case
    EXPECT_EQ(read(dos.open("LOWER.VOC", "r")), "lower");
    EXPECT_EQ(read(dos.open("c:\\clash.voc", "rb")), "upper clash");  // DOS: the file listed as CLASH.VOC
    EXPECT_EQ(read(dos.open("c:\\CLASH~1.VOC", "rb")), "lower clash");
    EXPECT_EQ(read(dos.open("c:\\LONGFO~1\\..\\SOUNDS\\X.VOC", "rb")), "x");
    EXPECT_EQ(read(dos.open("c:\\SOUND.VOC   ", "rb")), std::string(100, 's'));  // trailing blanks ignored

    std::FILE* file = dos.open("c:\\ALONGN~1.VOC", "wb");  // writing through the alias
    ASSERT_NE(file, nullptr);
    std::fputs("rewritten", file);
    std::fclose(file);
    EXPECT_EQ(read(c / "A Long Name 1.voc"), "rewritten");
    EXPECT_FALSE(fs::exists(c / "ALONGN~1.VOC"));
}

TEST(DosNames, ManyAliasesOfOneStemStayWithinEightCharacters)
{
    std::vector<std::string> host;
    for (int i = 10; i < 22; ++i) host.push_back("Long Sample " + std::to_string(i) + ".wave");
    const std::vector<std::string> shorts = machine::short_names(host);
    EXPECT_EQ(shorts[0], "LONGSA~1.WAV");
    EXPECT_EQ(shorts[8], "LONGSA~9.WAV");
    EXPECT_EQ(shorts[9], "LONGS~10.WAV");
    EXPECT_EQ(shorts[11], "LONGS~12.WAV");
    // A real name inside the run of numbers is passed over; stems count apart.
    host.insert(host.begin(), "LONGS~11.WAV");
    host.push_back("Other 1.wave");
    const std::vector<std::string> around = machine::short_names(host);
    EXPECT_EQ(around[10], "LONGS~10.WAV");
    EXPECT_EQ(around[11], "LONGS~12.WAV");
    EXPECT_EQ(around[12], "LONGS~13.WAV");
    EXPECT_EQ(around[13], "OTHER1~1.WAV");
    EXPECT_EQ(machine::short_names({".profile"})[0], "PROFIL~1");
    EXPECT_EQ(machine::short_names({"\xC3\x9C"
                                    "ber Klang.voc"})[0],
              "BERKLA~1.VOC");  // UTF-8 letters have no 8.3 form
    EXPECT_EQ(machine::short_names({"x.y.z"})[0], "XY~1.Z");
    EXPECT_EQ(machine::short_names({"SONGON~1.VOC", "song one.voc"})[1], "SONGON~2.VOC");  // taken by a real name
}

TEST_F(DosFilesTest, NamesStayInsideTheDriveFolder)
{
    DosFiles dos(drives);
    // ".." at the root stays there.
    EXPECT_EQ(dos.resolve("c:\\..\\..\\SOUND.VOC"), (fs::canonical(c) / "SOUND.VOC").string());
    EXPECT_EQ(dos.open("c:\\..\\..\\etc\\passwd", "rb"), nullptr);
    EXPECT_FALSE(dos.resolve("c:\\..\\..\\etc\\passwd"));
    EXPECT_FALSE(dos.resolve("/etc/passwd"));
    EXPECT_FALSE(dos.resolve("c:\\..\\outside\\secret.voc"));

    // Links out: neither listed nor opened, also for writing through a dangling one.
    EXPECT_EQ(dos.open("c:\\ESCAPE.VOC", "rb"), nullptr);
    EXPECT_EQ(dos.open("c:\\ESCAPE.VOC", "ab"), nullptr);
    EXPECT_EQ(dos.open("c:\\escdir\\secret.voc", "rb"), nullptr);
    EXPECT_EQ(dos.open("c:\\DANGLE.VOC", "wb"), nullptr);
    EXPECT_FALSE(fs::exists(outside / "planted.voc"));
    EXPECT_EQ(read(dos.open("c:\\INNER.VOC", "rb")), std::string(100, 's'));  // a link inside is fine

    // A pipe is neither listed nor opened (opening it would block the machine).
    EXPECT_EQ(dos.open("c:\\PIPE.VOC", "rb"), nullptr);
    EXPECT_EQ(dos.open("c:\\PIPE.VOC", "wb"), nullptr);
    EXPECT_EQ(dos.open("c:\\SOUNDS", "rb"), nullptr);  // nor a directory

    for (const char* bad : {"c:\\a*b.voc", "c:\\a?.voc", "c:\\...\\x", "c:\\a<b", "c:\\x:y"})
        EXPECT_FALSE(dos.resolve(bad)) << bad;
}

TEST_F(DosFilesTest, DrivesMapToTheirFoldersOnly)
{
    DosFiles dos(drives);
    EXPECT_EQ(dos.open("e:\\SOUND.VOC", "rb"), nullptr);
    EXPECT_EQ(dos.open("z:\\SOUND.VOC", "rb"), nullptr);
    EXPECT_FALSE(dos.resolve("e:\\"));
    DosFind entry;
    EXPECT_FALSE(dos.find_first("e:\\*.*", 0x10, entry));
    EXPECT_EQ(dos.open("d:\\SOUND.VOC", "rb"), nullptr);

    std::FILE* file = dos.open("d:\\new.voc", "wb");  // DOS creates the upper-case 8.3 name
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_TRUE(fs::exists(d / "NEW.VOC"));
    file = dos.open("d:\\verylongname.voc", "wb");  // and cuts a longer one to 8.3
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_TRUE(fs::exists(d / "VERYLONG.VOC"));
    EXPECT_EQ(names(dos, "D:\\*.*", 0), (Names{"NEW.VOC", "VERYLONG.VOC"}));
    EXPECT_EQ(dos.open("d:\\a+b.voc", "wb"), nullptr);  // not a DOS name
    EXPECT_EQ(dos.open("d:\\NODIR\\new.voc", "wb"), nullptr);

    std::array<std::string, 8> missing{};
    missing[2] = (base / "no such folder").string();
    DosFiles unmapped(missing);
    EXPECT_EQ(unmapped.open("SOUND.VOC", "wb"), nullptr);
}

// A host file handed over from outside: through C: (short names on the way)
// when it lies inside C:'s folder within the 64 characters DOS keeps of a
// folder, through a drive mapped to its very folder, else through the spare
// drive, now mapped there. Each name opens the host file.
TEST_F(DosFilesTest, AHostFileIsReachedThroughCOrADriveOfItsFolder)
{
    fs::path deep = c;
    for (int level = 0; level < 10; ++level) deep /= "LEVEL" + std::to_string(level);
    fs::create_directories(deep);
    write(deep / "deep.voc", "deep");
    write(c / "Long Folder Name" / "new take.wav", "take");
    write(d / "y.voc", "y");
    const struct {
        fs::path file;
        int spare;
        const char* name;  // nullptr: out of reach
    } cases[] = {
        {c / "Long Folder Name" / "new take.wav", -1, "C:\\LONGFO~1\\NEWTAK~1.WAV"},
        {c / "Sounds" / "x.voc", -1, "C:\\SOUNDS\\X.VOC"},
        {d / "y.voc", -1, "D:\\Y.VOC"},
        {d / "UNSAVED.VOC", -1, "D:\\UNSAVED.VOC"},  // not there yet: the name to make it under
        {outside / "secret.voc", -1, nullptr},
        {outside / "secret.voc", 4, "E:\\SECRET.VOC"},
        {deep / "deep.voc", 5, "F:\\DEEP.VOC"},
        {base / "nowhere" / "x.voc", 4, nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.file.string());
        DosFiles dos(drives);
        const auto name = dos.reach(k.file.string(), k.spare);
        if (!k.name) {
            EXPECT_FALSE(name) << *name;
            continue;
        }
        ASSERT_TRUE(name);
        EXPECT_EQ(*name, k.name);
        EXPECT_EQ(dos.resolve(*name), (fs::weakly_canonical(k.file)).string());
    }
}

TEST_F(DosFilesTest, RenameAndRemove)
{
    DosFiles dos(drives);
    EXPECT_TRUE(dos.rename("c:\\SOUND.VOC", "c:\\moved.voc"));
    EXPECT_FALSE(fs::exists(c / "SOUND.VOC"));
    EXPECT_EQ(read(c / "MOVED.VOC"), std::string(100, 's'));
    EXPECT_FALSE(dos.rename("c:\\MOVED.VOC", "c:\\LOWER.VOC"));  // never over an existing file
    EXPECT_EQ(read(c / "lower.voc"), "lower");
    EXPECT_FALSE(dos.rename("c:\\MOVED.VOC", "d:\\MOVED.VOC"));  // not across drives
    EXPECT_FALSE(dos.rename("c:\\MISSING.VOC", "c:\\OTHER.VOC"));
    EXPECT_TRUE(dos.rename("c:\\ALONGN~2.VOC", "c:\\SOUNDS\\SECOND.VOC"));
    EXPECT_EQ(read(c / "Sounds" / "SECOND.VOC"), "second long");

    EXPECT_TRUE(dos.remove("c:\\moved.voc"));
    EXPECT_FALSE(fs::exists(c / "MOVED.VOC"));
    EXPECT_FALSE(dos.remove("c:\\moved.voc"));
    EXPECT_TRUE(dos.remove("c:\\ALONGN~1.VOC"));
    EXPECT_FALSE(fs::exists(c / "A Long Name 1.voc"));
    EXPECT_FALSE(dos.remove("c:\\RO.VOC"));  // read-only
    EXPECT_TRUE(fs::exists(c / "RO.VOC"));
    EXPECT_FALSE(dos.remove("c:\\SOUNDS"));  // a directory
    EXPECT_FALSE(dos.remove("c:\\ESCAPE.VOC"));
    EXPECT_TRUE(fs::exists(outside / "secret.voc"));
}

TEST_F(DosFilesTest, FinishedAndAbandonedSearchesDoNotDisturbNewOnes)
{
    DosFiles dos(drives);
    DosFind entry;
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(dos.find_first("c:\\*.VOC", 0, entry));  // abandoned after one
    EXPECT_EQ(names(dos, "c:\\*.VOC", 0).size(), 8u);

    DosFind one;
    ASSERT_TRUE(dos.find_first("c:\\README", 0, one));
    EXPECT_FALSE(dos.find_next(one));
    EXPECT_FALSE(dos.find_next(one));
    DosFind unknown;
    unknown.search = 12345;
    EXPECT_FALSE(dos.find_next(unknown));
}

// Names are looked up in a kept copy of each folder's listing; a change the
// host makes, right after a look-up or long after, is seen at once.
TEST_F(DosFilesTest, FoldersChangedByTheHostAreSeenAtOnce)
{
    DosFiles dos(drives);
    EXPECT_EQ(read(dos.open("C:\\SOUNDS\\X.VOC", "rb")), "x");
    write(c / "Sounds" / "Fresh Take.voc", "fresh");
    EXPECT_EQ(read(dos.open("C:\\SOUNDS\\FRESHT~1.VOC", "rb")), "fresh");
    // Long after the last change, the copy is kept; a later change still shows.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(read(dos.open("C:\\SOUNDS\\X.VOC", "rb")), "x");
    EXPECT_EQ(read(dos.open("C:\\SOUNDS\\X.VOC", "rb")), "x");
    fs::rename(c / "Sounds" / "Fresh Take.voc", c / "Sounds" / "Other Take.voc");
    EXPECT_EQ(read(dos.open("C:\\SOUNDS\\OTHERT~1.VOC", "rb")), "fresh");
    EXPECT_EQ(dos.open("C:\\SOUNDS\\FRESHT~1.VOC", "rb"), nullptr);
    // The program's own changes too.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(read(dos.open("C:\\SOUNDS\\X.VOC", "rb")), "x");
    ASSERT_TRUE(dos.rename("C:\\SOUNDS\\X.VOC", "C:\\SOUNDS\\Y.VOC"));
    EXPECT_EQ(read(dos.open("C:\\SOUNDS\\Y.VOC", "rb")), "x");
}

// Sizes, attributes and small files' bytes come from the kept listing; a
// file the host rewrites in place (the folder itself unchanged), creates or
// makes read-only is seen at once, as are the program's own writes.
TEST_F(DosFilesTest, KeptSizesAndSmallFilesFollowEveryChange)
{
    DosFiles dos(drives);
    EXPECT_EQ(first(dos, "c:\\SOUND._OC", 0).size, 11u);
    EXPECT_EQ(read(dos.open("C:\\SOUND._OC", "rb")), "description");
    EXPECT_EQ(read(dos.open("C:\\SOUND._OC", "rb")), "description");
    write(c / "SOUND._OC", "a longer description");
    EXPECT_EQ(first(dos, "c:\\SOUND._OC", 0).size, 20u);
    EXPECT_EQ(read(dos.open("C:\\SOUND._OC", "rb")), "a longer description");

    write(c / "New File.voc", "new");
    EXPECT_EQ(first(dos, "c:\\NEWFIL~1.VOC", 0).size, 3u);
    EXPECT_EQ(read(dos.open("C:\\NEWFIL~1.VOC", "rb")), "new");
    fs::permissions(c / "New File.voc", fs::perms::owner_read);
    EXPECT_EQ(first(dos, "c:\\NEWFIL~1.VOC", 0).attrib & platform::AttrReadOnly, platform::AttrReadOnly);

    std::FILE* own = dos.open("C:\\SOUND._OC", "wb");
    ASSERT_NE(own, nullptr);
    std::fputs("own words", own);
    std::fclose(own);
    EXPECT_EQ(first(dos, "c:\\SOUND._OC", 0).size, 9u);
    EXPECT_EQ(read(dos.open("C:\\SOUND._OC", "rb")), "own words");
}

// A kept small file reads like the host file: every byte (zeros too), the
// end, seeking; an empty file reads as empty; a directory does not open.
TEST_F(DosFilesTest, KeptSmallFilesReadLikeTheHostFile)
{
    const std::string bytes("text\0with zero\0", 16);
    write(c / "ZERO.BIN", bytes);
    write(c / "EMPTY.BIN", "");
    DosFiles dos(drives);
    for (int pass = 0; pass < 2; ++pass) {
        std::FILE* file = dos.open("C:\\ZERO.BIN", "rb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fseek(file, 0, SEEK_END), 0);
        EXPECT_EQ(std::ftell(file), 16);
        std::rewind(file);
        EXPECT_EQ(read(file), bytes);
        EXPECT_EQ(read(dos.open("C:\\EMPTY.BIN", "rb")), "");
        EXPECT_EQ(dos.open("C:\\SOUNDS", "rb"), nullptr);
    }
}

}  // namespace
