// The file browser in the window host under a virtual X server: F10, a
// click on a demo sound and OK in the range box, sent with xdotool, load
// the sound, and the window's waveform shows it.
#include "tests/e2e/editor_window.h"
#include "tests/e2e/file_dialog_steps.h"

namespace e2e {
namespace {

class FileDialogWindow : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        for (const char* name : {"CHORD.VOC", "CHORD._OC", "DRUMS.VOC", "DRUMS._OC"})
            std::filesystem::copy_file(std::filesystem::path(SONDAX_BINARY_DIR) / "demo" / name, folder / name);
    }
};

TEST_F(FileDialogWindow, F10AClickAndOkLoadADemoSound)
{
    const std::vector<std::string> names = ListedNames(folder, "", "*.VOC");
    const auto index = static_cast<int>(std::find(names.begin(), names.end(), "DRUMS.VOC") - names.begin());
    ASSERT_LT(index, 13);
    // The script only watches: it waits in real time, then records what the
    // window shows.
    write("watch.txt", "wait 9000\ndump d.txt\nscreenshot s.png\n");
    ASSERT_TRUE(start(editor("--script watch.txt")));
    window.key("F10");
    ASSERT_TRUE(window.answered());
    ASSERT_TRUE(window.click_at(200, ListRowY(index + 1)));
    ASSERT_TRUE(window.answered());
    ASSERT_TRUE(window.click_at(320, 180));
    ASSERT_EQ(window.wait(), 0) << read("stderr.txt");
    Dump d = dump("d.txt");
    ASSERT_FALSE(d.empty()) << read("stderr.txt");
    EXPECT_EQ(d["FileName"], "DRUMS.VOC");
    // One sound block after the 26-byte header: its length less its two
    // parameter bytes is the sound.
    const std::string drums = read("DRUMS.VOC");
    ASSERT_GT(drums.size(), 30u);
    const uint32_t block = static_cast<uint8_t>(drums[27]) | static_cast<uint8_t>(drums[28]) << 8
        | static_cast<uint8_t>(drums[29]) << 16;
    EXPECT_EQ(d["VOClast"], std::to_string(block - 2));
    // The trace leaves the silence line: some column has trace pixels far
    // above and below row 128.
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = screenshot("s.png", width, height);
    ASSERT_EQ(pixels.size(), 640u * 480u);
    constexpr uint32_t Trace = 0x55FF55;
    int loud_columns = 0;
    for (int x = 0; x < 640; ++x) {
        bool high = false, low = false;
        for (int y = 0; y < 100; ++y) high = high || pixels[y * 640 + x] == Trace;
        for (int y = 156; y < 256; ++y) low = low || pixels[y * 640 + x] == Trace;
        loud_columns += high && low;
    }
    EXPECT_GT(loud_columns, 10);
}

}  // namespace
}  // namespace e2e
