// The installed desktop entry opens files: it passes desktop-file-validate,
// runs `sondax %f` and names the sound types the loaders take; the MIME
// definitions installed beside it give VOC and 8SVX files their types.
#include <sstream>

#include "tests/e2e/editor_fixture.h"
#include "tests/tools_needed.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class DesktopEntry : public ExecutableTest {
protected:
    bool shell(const std::string& command)
    {
        const int status = std::system(("cd '" + folder.string() + "' && " + command + " >log.txt 2>&1").c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // The value of key= in the installed entry, empty when missing.
    std::string entry_value(const std::string& key) const
    {
        std::istringstream lines(read("prefix/share/applications/sondax.desktop"));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
        return "";
    }
};

TEST_F(DesktopEntry, InstalledItValidatesAndOpensTheSoundTypes)
{
    SONDAX_NEED_TOOLS("desktop-file-validate", "update-mime-database");
    ASSERT_TRUE(shell("cmake --install '" SONDAX_BINARY_DIR "' --prefix prefix")) << read("log.txt");
    ASSERT_TRUE(shell("desktop-file-validate prefix/share/applications/sondax.desktop")) << read("log.txt");
    EXPECT_EQ(read("log.txt"), "") << "no hints either";
    EXPECT_EQ(entry_value("Exec"), "sondax %f");
    EXPECT_EQ(entry_value("MimeType"),
              "audio/x-voc;audio/x-wav;audio/wav;audio/vnd.wave;audio/flac;audio/x-flac;audio/ogg;"
              "audio/x-vorbis+ogg;audio/mpeg;audio/x-aiff;audio/aiff;audio/x-8svx;");
    // The definitions make a database of their own, with their globs.
    ASSERT_TRUE(shell("update-mime-database prefix/share/mime")) << read("log.txt");
    for (const char* type : {"audio/x-voc.xml", "audio/x-8svx.xml"})
        EXPECT_TRUE(fs::exists(folder / "prefix/share/mime" / type)) << type;
    const std::string globs = read("prefix/share/mime/globs2");
    EXPECT_NE(globs.find("audio/x-voc:*.voc"), std::string::npos) << globs;
    EXPECT_NE(globs.find("audio/x-8svx:*.8svx"), std::string::npos) << globs;
}

}  // namespace
}  // namespace e2e
