// The window host's choice of drives: a start folder without SONDAX.INI
// runs the editor on the user's SONDAX folder, filled from the shipped data
// without overwriting what the user has changed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/host_failure.h"
#include "host/user_folder.h"

namespace host::test {
namespace {

namespace fs = std::filesystem;

class UserFolder : public ::testing::Test {
protected:
    UserFolder()
    {
        static int count = 0;
        root = fs::temp_directory_path() / ("sondax-user-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        // An installed layout: <prefix>/bin/sondax beside <prefix>/share/sondax.
        fs::create_directories(root / "prefix/bin");
        fs::create_directories(root / "prefix/share/sondax");
        fs::create_directories(root / "start");
        put(root / "prefix/share/sondax/SONDAX.INI", "EditSize=1000\n");
        put(root / "prefix/share/sondax/CHORD.VOC", "shipped");
        options.start_directory = (root / "start").string();
        saved_data_home = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    }
    ~UserFolder() override
    {
        if (saved_data_home.empty()) ::unsetenv("XDG_DATA_HOME");
        else ::setenv("XDG_DATA_HOME", saved_data_home.c_str(), 1);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    static void put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    static std::string get(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::optional<std::string> use() { return use_user_folder(options, root / "prefix/bin/sondax"); }

    fs::path root;
    machine::Options options;
    std::string saved_data_home;
};

TEST_F(UserFolder, AStartFolderWithoutSettingsGetsTheUsersFolderAsCAndItselfAsD)
{
    const std::optional<std::string> line = use();
    ASSERT_TRUE(line);
    const fs::path user = fs::canonical(root / "data/sondax");
    EXPECT_EQ(options.drives[2], user.string());
    EXPECT_EQ(options.drives[3], fs::canonical(root / "start").string());
    EXPECT_EQ(get(user / "SONDAX.INI"), "EditSize=1000\n");
    EXPECT_EQ(get(user / "CHORD.VOC"), "shipped");
    EXPECT_NE(line->find("drive C: is " + user.string()), std::string::npos) << *line;
    EXPECT_EQ(line->find('\n'), std::string::npos);
}

TEST_F(UserFolder, LaterRunsKeepTheUsersChangesAndGetNewShippedFiles)
{
    ASSERT_TRUE(use());
    const fs::path user = root / "data/sondax";
    put(user / "SONDAX.INI", "EditSize=2000\n");
    put(root / "prefix/share/sondax/DRUMS.VOC", "new");
    options = machine::Options{};
    options.start_directory = (root / "start").string();
    ASSERT_TRUE(use());
    EXPECT_EQ(get(user / "SONDAX.INI"), "EditSize=2000\n");
    EXPECT_EQ(get(user / "DRUMS.VOC"), "new");
}

TEST_F(UserFolder, TheMappingStaysWhenTheStartFolderHasSettingsOrCIsGiven)
{
    put(root / "start/sondax.ini", "EditSize=1000\n");  // any spelling, as the DOS names match
    EXPECT_FALSE(use());
    EXPECT_EQ(options.drives[2], "");
    EXPECT_FALSE(fs::exists(root / "data/sondax"));

    fs::remove(root / "start/sondax.ini");
    options.drives[2] = (root / "prefix").string();
    EXPECT_FALSE(use());
    EXPECT_EQ(options.drives[3], "");
}

TEST_F(UserFolder, AGivenDriveDStaysAndTheBuildTreeLayoutIsFoundToo)
{
    // The build tree: <build>/sondax beside <build>/share/sondax.
    fs::create_directories(root / "build/share/sondax");
    put(root / "build/share/sondax/SONDAX.INI", "from the build tree");
    options.drives[3] = (root / "prefix").string();
    ASSERT_TRUE(use_user_folder(options, root / "build/sondax"));
    EXPECT_EQ(options.drives[3], (root / "prefix").string());
    EXPECT_EQ(get(root / "data/sondax/SONDAX.INI"), "from the build tree");
}

TEST_F(UserFolder, AUserFolderThatCannotBeMadeIsAMachineFailure)
{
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
    EXPECT_EQ(user_folder(), fs::path(home) / ".local/share/sondax");
}

}  // namespace
}  // namespace host::test
