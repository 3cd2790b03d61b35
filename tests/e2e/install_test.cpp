// SONDAX installed like a desktop program: `cmake --install` into a
// temporary prefix gives the executable, its data and message catalogs,
// the desktop entry, the icon and the man page, and the installed program
// runs from an empty folder and speaks English by its own catalog; CPack's Debian package holds the same files and
// depends on runtime libraries only.
#include "tests/e2e/editor_fixture.h"
#include "tests/tools_needed.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const char* const InstalledFiles[] = {
    "bin/sondax",
    "share/sondax/SONDAX.INI",
    "share/sondax/sondax.000",
    "share/sondax/CHORD.VOC",
    "share/sondax/CHORD._OC",
    "share/locale/en/LC_MESSAGES/sondax.mo",
    "share/applications/sondax.desktop",
    "share/mime/packages/sondax.xml",
    "share/icons/hicolor/128x128/apps/sondax.png",
    "share/man/man1/sondax.1",
};

class Installed : public EditorTest {
protected:
    // Runs a shell command in the test folder; its output (standard output
    // and error) goes to log.txt.
    bool shell(const std::string& command)
    {
        const int status = std::system(("cd '" + folder.string() + "' && " + command + " >log.txt 2>&1").c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

TEST_F(Installed, IntoAPrefixAndStartedFromAnEmptyFolder)
{
    const fs::path prefix = folder / "prefix";
    ASSERT_TRUE(shell("cmake --install '" SONDAX_BINARY_DIR "' --prefix '" + prefix.string() + "'")) << read("log.txt");
    for (const char* file : InstalledFiles) EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;

    // The first screen of the build tree's program in a prepared folder ...
    write("first.txt", "screenshot first.png\ndump first.txt\n");
    fs::copy(SONDAX_BINARY_DIR "/work", folder / "work", fs::copy_options::recursive);
    ASSERT_TRUE(shell("cd work && '" + executable() + "' --headless --script ../first.txt")) << read("log.txt");
    // ... is the one the installed program shows from an empty folder, on its
    // shipped data as drive C: (headless, C: is the working folder unless mapped).
    fs::create_directories(folder / "empty");
    ASSERT_TRUE(shell("cd empty && '" + (prefix / "bin/sondax").string() + "' --headless --drive C='"
                      + (prefix / "share/sondax").string() + "' --script ../first.txt"))
        << read("log.txt");
    EXPECT_EQ(read("empty/first.txt"), read("work/first.txt"));
    int width = 0, height = 0;
    const std::vector<uint32_t> built = screenshot("work/first.png", width, height);
    ASSERT_EQ(built.size(), 640u * 480u);
    EXPECT_EQ(screenshot("empty/first.png", width, height), built);
    // The DMA block file went to drive C:, where the editor looks for it (the
    // dumps agree on its DMA block), and is gone after the run.
    EXPECT_EQ(dump("empty/first.txt")["DMABlockValid"], "1");
    EXPECT_FALSE(fs::exists(folder / "empty/SONDAX##.$$$"));
    EXPECT_FALSE(fs::exists(prefix / "share/sondax/SONDAX##.$$$"));

    // With Language=English the installed program takes the catalog beside
    // its shipped data.
    fs::create_directories(folder / "english");
    fs::copy_file(prefix / "share/sondax/sondax.000", folder / "english/sondax.000");
    write("english/SONDAX.INI", SoundBlasterIni + "Language=English\n");
    write("quit.txt", "");
    ASSERT_TRUE(shell("cd english && '" + (prefix / "bin/sondax").string() + "' --headless --script ../quit.txt"))
        << read("english/log.txt");
    EXPECT_TRUE(ends_with(read("english/log.txt"), "SONDAX V2.0 ended normally.\n")) << read("english/log.txt");
}

// The man page's NAME section is the one line that man's index takes.
TEST_F(Installed, TheManPageIsNamedInOneLine)
{
    SONDAX_NEED_TOOLS("lexgrog");
    ASSERT_TRUE(shell("lexgrog '" SONDAX_BINARY_DIR "/sondax.1'")) << read("log.txt");
    EXPECT_EQ(read("log.txt"),
              SONDAX_BINARY_DIR "/sondax.1: \"sondax - the SONDAX sound-sample editor on its emulated PC\"\n");
}

TEST_F(Installed, DebianPackageHoldsTheProgramAndNeedsRuntimeLibrariesOnly)
{
    SONDAX_NEED_TOOLS("dpkg-deb", "dpkg-shlibdeps");
    ASSERT_TRUE(shell("cpack --config '" SONDAX_BINARY_DIR "/CPackConfig.cmake' -B package")) << read("log.txt");
    fs::path deb;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder / "package"))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << read("log.txt");

    ASSERT_TRUE(shell("dpkg-deb -c '" + deb.string() + "'"));
    const std::string contents = read("log.txt");
    for (const char* file : InstalledFiles)
        EXPECT_NE(contents.find(std::string("./usr/") + file), std::string::npos) << file << "\n" << contents;

    ASSERT_TRUE(shell("dpkg-deb -f '" + deb.string() + "' Package Depends"));
    const std::string fields = read("log.txt");
    EXPECT_NE(fields.find("Package: sondax"), std::string::npos) << fields;
    for (const char* library : {"libsdl2-2.0-0", "libpng16-16", "libc6", "libstdc++6"})
        EXPECT_NE(fields.find(library), std::string::npos) << library << "\n" << fields;
    for (const char* build_only : {"-dev", "libgtest", "cmake"})
        EXPECT_EQ(fields.find(build_only), std::string::npos) << build_only << "\n" << fields;
}

}  // namespace
}  // namespace e2e
