// The real editor in a window under Xvfb: a click and a key sent with
// xdotool reach the emulated mouse driver and the BIOS, as a script's
// state dump shows.
#include "tests/e2e/editor_window.h"

namespace e2e {
namespace {

// The settings file the editor ships with.
class EditorRunWindow : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        std::filesystem::copy_file(SONDAX_SOURCE_DIR "/assets/SONDAX.INI", folder / "SONDAX.INI",
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(EditorRunWindow, WindowTakesClicksAndKeysUnderXvfb)
{
    write("window.txt", "wait 4000\ndump state.txt\n");
    ASSERT_TRUE(start(editor("--script window.txt")));
    ASSERT_TRUE(window.click_at(300, 100));
    window.key("Left");
    ASSERT_TRUE(window.answered("window.png"));
    EXPECT_EQ(window.wait(), 0) << read("stderr.txt");
    const std::string state = read("state.txt");
    EXPECT_NE(state.find("\nPlaySpeed=12100\n"), std::string::npos) << state;  // the key reached the BIOS
    EXPECT_NE(state.find("\nhw.mouse=300,100,"), std::string::npos) << state;  // the pointer reached the driver
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = screenshot("window.png", width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return p != 0; }),
              static_cast<ptrdiff_t>(pixels.size() / 10))
        << "the window shows a picture";
}

}  // namespace
}  // namespace e2e
