// The real editor driven through the real executable by a headless script.
#include <png.h>

#include <cstring>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

// Each test calls prepare itself before running the executable; the base fixture gives every test
// its own folder and removes it afterwards.
class EditorRun : public ExecutableTest {
protected:
    // The settings file and panel picture the editor needs in its folder.
    void prepare()
    {
        // Plain copy_file fails when the target already exists, so prepare must run only once per
        // fixture.
        std::filesystem::copy_file(SONDAX_SOURCE_DIR "/assets/SONDAX.INI", folder / "SONDAX.INI");
        std::filesystem::copy_file(SONDAX_BINARY_DIR "/sondax.000", folder / "sondax.000");
    }

    // Colours of a PNG in the folder; empty when it cannot be read.
    std::vector<uint32_t> colours(const std::string& name, unsigned& width, unsigned& height)
    {
        png_image image;
        // The simplified libpng API needs a zeroed struct with only the version set before
        // begin_read.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, (folder / name).c_str())) return {};
        // Asking for RGB makes libpng convert whatever the file stores to three bytes per pixel,
        // which the loop below relies on.
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
        width = image.width;
        height = image.height;
        std::vector<uint32_t> pixels;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
            // For example, bytes 0x12, 0x34, 0x56 become 0x00123456.
            pixels.push_back(uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
        }
        return pixels;
    }

    bool shows_a_picture(const std::string& name)
    {
        unsigned width = 0, height = 0;
        const auto pixels = colours(name, width, height);
        // A failed read leaves width and height at 0, so an unreadable file fails here too.
        if (width != 640 || height != 480) return false;
        size_t lit = 0;
        for (uint32_t pixel : pixels) lit += pixel != 0;
        // More than a tenth must be non-black: of 307200 pixels, at least 30721.
        return lit > pixels.size() / 10;
    }
};

TEST_F(EditorRun, HeadlessScriptDrivesTheEditor)
{
    prepare();
    write("script.txt",
          "key Left            # sample rate + 100\n"
          "dump state.txt\n"
          "screenshot screen.png\n"
          "key Q\n"
          "dump never.txt\n");
    const Outcome outcome = run("--headless --script script.txt");
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const std::string state = read("state.txt");
    // The leading newline makes the key match a whole line, not the tail of another key.
    EXPECT_NE(state.find("\nPlaySpeed=12100\n"), std::string::npos) << state;
    EXPECT_NE(state.find("\nhw.mouse="), std::string::npos);
    EXPECT_TRUE(shows_a_picture("screen.png"));
    // Q ends the editor, so the script's later dump never runs.
    EXPECT_FALSE(std::filesystem::exists(folder / "never.txt"));
}

TEST_F(EditorRun, ScriptEndClosesTheEditorAndFailuresEndTheRun)
{
    prepare();
    write("end.txt", "key Left\n");
    // A script that runs out without Q still closes the editor with code 0.
    EXPECT_EQ(run("--headless --script end.txt").code, 0);

    write("unwritable.txt", "screenshot no/such/folder/screen.png\n");
    const Outcome outcome = run("--headless --script unwritable.txt");
    EXPECT_EQ(outcome.code, 74);
    EXPECT_TRUE(one_line(outcome.err)) << outcome.err;
}

}  // namespace
}  // namespace e2e
