// The window host's choice of drives: a start folder without SONDAX.INI
// runs the editor on the user's SONDAX folder, filled from the shipped data
// without overwriting what the user has changed; a settings file copied
// there gets the language of the desktop's locale.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "host/host_failure.h"
#include "host/user_folder.h"

namespace host::test {
namespace {

namespace fs = std::filesystem;

class UserFolder : public ::testing::Test {
protected:
    UserFolder()
    {
        // The counter gives each fixture in this process its own root, and the process id keeps
        // parallel test processes apart.
        static int count = 0;
        root
            = fs::temp_directory_path() / ("sondax-user-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        // An installed layout: <prefix>/bin/sondax beside <prefix>/share/sondax.
        fs::create_directories(root / "prefix/bin");
        // The shipped data sits at prefix/share/sondax, found relative to the executable
        // prefix/bin/sondax that use() passes.
        fs::create_directories(root / "prefix/share/sondax");
        fs::create_directories(root / "start");
        // The shipped SONDAX.INI has no Language line, so a copy gets one appended.
        put(root / "prefix/share/sondax/SONDAX.INI", "EditSize=1000\n");
        put(root / "prefix/share/sondax/CHORD.VOC", "shipped");
        options.start_directory = (root / "start").string();
        // Each locale variable and XDG_DATA_HOME is saved and cleared, so the desktop running the
        // tests cannot change the result; the destructor puts them back.
        for (const char* name : {"XDG_DATA_HOME", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (const char* value = std::getenv(name)) saved[name] = value;
            ::unsetenv(name);
        }
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::setenv("LANG", "en_GB.UTF-8", 1);
    }
    ~UserFolder() override
    {
        for (const char* name : {"XDG_DATA_HOME", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            // A variable that was set before the test gets its old value again; one that was
            // absent is removed.
            if (saved.count(name)) ::setenv(name, saved[name].c_str(), 1);
            else ::unsetenv(name);
        }
        // The error_code overload lets teardown go on quietly when the temporary tree cannot be
        // removed.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Binary mode keeps CR LF line ends exactly as written, which the language test compares byte
    // for byte.
    static void put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    static std::string get(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        // A file that does not exist reads as an empty string.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The result is a one-line message when the user folder is mapped, and empty when the drives
    // stay as given.
    std::optional<std::string> use() { return use_user_folder(options, root / "prefix/bin/sondax"); }

    fs::path root;
    machine::Options options;
    std::map<std::string, std::string> saved;  // the environment the test changes
};

TEST_F(UserFolder, AStartFolderWithoutSettingsGetsTheUsersFolderAsCAndItselfAsD)
{
    const std::optional<std::string> line = use();
    ASSERT_TRUE(line);
    // The expected paths are canonical, so the comparison does not depend on symbolic links in the
    // temporary directory.
    const fs::path user = fs::canonical(root / "data/sondax");
    EXPECT_EQ(options.drives[2], user.string());
    EXPECT_EQ(options.drives[3], fs::canonical(root / "start").string());
    // LANG is en_GB from the fixture, so "Language=English" is appended after the shipped line.
    EXPECT_EQ(get(user / "SONDAX.INI"), "EditSize=1000\nLanguage=English\n");
    EXPECT_EQ(get(user / "CHORD.VOC"), "shipped");
    EXPECT_NE(line->find("drive C: is " + user.string()), std::string::npos) << *line;
    // The message must be a single line.
    EXPECT_EQ(line->find('\n'), std::string::npos);
}

TEST_F(UserFolder, LaterRunsKeepTheUsersChangesAndGetNewShippedFiles)
{
    ASSERT_TRUE(use());
    const fs::path user = root / "data/sondax";
    put(user / "SONDAX.INI", "EditSize=2000\n");
    put(root / "prefix/share/sondax/DRUMS.VOC", "new");
    // The options are reset because the first run filled drive C, and a given C would skip the
    // mapping on the second run.
    options = machine::Options{};
    options.start_directory = (root / "start").string();
    ASSERT_TRUE(use());
    // The user's edited settings survive, while DRUMS.VOC, shipped only after the first run, is
    // still copied in.
    EXPECT_EQ(get(user / "SONDAX.INI"), "EditSize=2000\n");
    EXPECT_EQ(get(user / "DRUMS.VOC"), "new");
}

TEST_F(UserFolder, TheMappingStaysWhenTheStartFolderHasSettingsOrCIsGiven)
{
    // A lowercase file name still counts as settings, so the start folder keeps its own mapping.
    put(root / "start/sondax.ini", "EditSize=1000\n");  // any spelling, as the DOS names match
    EXPECT_FALSE(use());
    EXPECT_EQ(options.drives[2], "");
    // When the mapping is skipped, the user folder is not even created.
    EXPECT_FALSE(fs::exists(root / "data/sondax"));

    fs::remove(root / "start/sondax.ini");
    // If drive C is already given, nothing is mapped, and drive D is not set either.
    options.drives[2] = (root / "prefix").string();
    EXPECT_FALSE(use());
    EXPECT_EQ(options.drives[3], "");
}

TEST_F(UserFolder, AGivenDriveDStaysAndTheBuildTreeLayoutIsFoundToo)
{
    // The build tree: <build>/sondax beside <build>/share/sondax.
    fs::create_directories(root / "build/share/sondax");
    // This file has no final newline, and the copy shows a newline inserted before the appended
    // Language line; its text also shows that the build tree was read.
    put(root / "build/share/sondax/SONDAX.INI", "from the build tree");
    options.drives[3] = (root / "prefix").string();
    ASSERT_TRUE(use_user_folder(options, root / "build/sondax"));
    EXPECT_EQ(options.drives[3], (root / "prefix").string());
    EXPECT_EQ(get(root / "data/sondax/SONDAX.INI"), "from the build tree\nLanguage=English\n");
}

TEST_F(UserFolder, AUserFolderThatCannotBeMadeIsAMachineFailure)
{
    // A regular file at data blocks creating data/sondax, which must raise HostFailure with the
    // machine-failure exit code and a message naming the path.
    put(root / "data", "a file where the folder should be");
    try {
        use();
        FAIL() << "no failure";
    } catch (const HostFailure& failure) {
        EXPECT_EQ(failure.code, ExitMachineFailure);
        EXPECT_NE(std::string(failure.what()).find("data/sondax"), std::string::npos) << failure.what();
    }
}

TEST_F(UserFolder, WithoutXdgDataHomeItIsUnderHome)
{
    ::unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(user_folder(), fs::path(home) / ".local/share/sondax");
    ::setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: ignored, as the XDG rules say
    // A relative XDG_DATA_HOME falls back to the HOME default, the same as an unset one.
    EXPECT_EQ(user_folder(), fs::path(home) / ".local/share/sondax");
}

// The shipped line Language= is set in the copy by the locale (its CR kept);
// a SONDAX.INI the user's folder has already stays as it is, even when the
// locale changes.
TEST_F(UserFolder, ACopiedSettingsFileSpeaksTheDesktopsLanguage)
{
    // The shipped line already says Deutsch, so a German locale of another region leaves the copy
    // byte for byte the same.
    put(root / "prefix/share/sondax/SONDAX.INI", "EditSize=1000\r\n; Sprache\r\nLanguage=Deutsch\r\nDrive=c:\r\n");
    ::setenv("LANG", "de_AT.UTF-8", 1);
    ASSERT_TRUE(use());
    const fs::path settings = root / "data/sondax/SONDAX.INI";
    EXPECT_EQ(get(settings), "EditSize=1000\r\n; Sprache\r\nLanguage=Deutsch\r\nDrive=c:\r\n");

    fs::remove(settings);
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    options = machine::Options{};
    options.start_directory = (root / "start").string();
    ASSERT_TRUE(use());
    // Under a French locale, only the value after Language= changes to English; the comment line
    // and every CR stay.
    EXPECT_EQ(get(settings), "EditSize=1000\r\n; Sprache\r\nLanguage=English\r\nDrive=c:\r\n");

    put(settings, "EditSize=3000\n");
    ::setenv("LANG", "de_DE.UTF-8", 1);
    options = machine::Options{};
    options.start_directory = (root / "start").string();
    ASSERT_TRUE(use());
    // An existing user SONDAX.INI is never rewritten, even when the locale would pick another
    // language.
    EXPECT_EQ(get(settings), "EditSize=3000\n");
}

// LC_ALL before LC_MESSAGES before LANG, the first that is set and not
// empty; German for a "de" locale of any region or spelling, English for
// every other, and without any.
TEST_F(UserFolder, TheDesktopLanguageFollowsTheLocaleVariablesInTheirOrder)
{
    const struct {
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        const char* language;
    } cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "Deutsch"},
        {nullptr, nullptr, "de", "Deutsch"},
        {nullptr, nullptr, "de_CH@euro", "Deutsch"},
        {nullptr, nullptr, "en_US.UTF-8", "English"},
        {nullptr, nullptr, "dea_XX", "English"},
        {nullptr, nullptr, "C", "English"},
        {nullptr, nullptr, nullptr, "English"},
        {nullptr, "de_DE.UTF-8", "en_US.UTF-8", "Deutsch"},
        {"en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", "English"},
        {"de_DE.UTF-8", nullptr, "en_US.UTF-8", "Deutsch"},
        {"", "", "de_DE.UTF-8", "Deutsch"},
    };
    for (const auto& c : cases) {
        const std::pair<const char*, const char*> variables[]
            = {{"LC_ALL", c.lc_all}, {"LC_MESSAGES", c.lc_messages}, {"LANG", c.lang}};
        // All three variables are set or removed for every case, so nothing from the previous case
        // remains.
        for (const auto& [name, value] : variables) {
            if (value) ::setenv(name, value, 1);
            else ::unsetenv(name);
        }
        EXPECT_EQ(desktop_language(), c.language)
            << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

}  // namespace
}  // namespace host::test
