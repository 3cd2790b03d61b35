// The panel picture sondax.000 built by make_panel: its size, its buttons at
// the click regions of the main loop, the areas the program draws over, and
// that other PCX readers and writers agree with the loader.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#include "machine/frame.h"
#include "tests/tools_needed.h"
#include "tests/ui/screen_fixture.h"
#include "ui/pcx.h"

namespace {

namespace fs = std::filesystem;

// SONDAX_BINARY_DIR is the build directory, where the sondax_panel target writes the picture.
const fs::path BuiltPanel = fs::path(SONDAX_BINARY_DIR) / "sondax.000";

struct Region {
    int x1, y1, x2, y2;
    const char* label;
};

// The click regions of the main loop, bounds inclusive.
const Region Buttons[] = {
    // clang-format off
    {0, 259, 119, 310, "Setup"},     {120, 259, 181, 310, "Help"},   {182, 259, 231, 310, "<<"},
    {232, 259, 343, 310, "Zoom In"}, {344, 259, 456, 310, "Zoom Out"}, {457, 259, 509, 310, ">>"},
    {510, 259, 639, 310, "Sound"},   {0, 311, 119, 360, "Load"},     {120, 311, 231, 360, "Effects"},
    {232, 311, 343, 360, "Speed +"}, {344, 311, 457, 360, "Speed -"}, {458, 311, 547, 360, "Tools"},
    {548, 311, 639, 360, "Monitor"}, {0, 361, 119, 405, "Save"},     {120, 361, 289, 405, "Play"},
    // clang-format on
    {0, 406, 119, 450, "Quit"},
    {120, 406, 289, 450, "Record"},
};

std::vector<uint8_t> read_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A binary PPM (P6, maxval 255) as 0x00RRGGBB pixels.
std::vector<uint32_t> parse_ppm(const std::vector<uint8_t>& bytes, int& width, int& height)
{
    // The header is parsed from at most the first 64 bytes; %n records where maxval ends, and the
    // blanks in the format also match newlines.
    std::string head(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 64));
    int maxval = 0, consumed = 0;
    if (std::sscanf(head.c_str(), "P6 %d %d %d%n", &width, &height, &maxval, &consumed) != 3 || maxval != 255)
        return {};
    // Skips the one whitespace byte that follows maxval: for "P6\n640 480\n255\n", consumed is 14
    // and the pixels start at byte 15.
    const size_t start = static_cast<size_t>(consumed) + 1;
    // A file too short for width * height RGB triples gives an empty vector, which callers reject
    // by its size.
    if (bytes.size() < start + 3u * width * height) return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint8_t* p = &bytes[start + 3 * i];
        pixels[i] = static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
    }
    return pixels;
}

std::vector<uint8_t> run_and_read(const std::string& command)
{
    std::vector<uint8_t> out;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    uint8_t buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.insert(out.end(), buffer, buffer + n);
    pclose(pipe);
    return out;
}

class PanelPictureTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(fs::exists(BuiltPanel)) << "build the sondax_panel target";
    }
    void load_built_panel()
    {
        // xload(0) reads sondax.000 from the machine's folder, so the built picture is copied
        // there first; a result of 1 means it loaded.
        fs::copy_file(BuiltPanel, folder / "sondax.000", fs::copy_options::overwrite_existing);
        ASSERT_EQ(xload(0), 1);
    }
    std::vector<uint32_t> screen_rgb()
    {
        machine::Frame frame;
        machine.capture_frame(frame);
        std::vector<uint32_t> rgb(640 * 480);
        machine::frame_to_rgb(frame, rgb.data());
        return rgb;
    }
    // What ImageMagick reads from a PCX file, or nothing.
    std::vector<uint32_t> imagemagick_rgb(const fs::path& pcx)
    {
        int width = 0, height = 0;
        // The "PCX:" prefix tells convert how to read the file, and -depth 8 gives the maxval of
        // 255 that parse_ppm requires.
        auto pixels
            = parse_ppm(run_and_read("convert 'PCX:" + pcx.string() + "' -depth 8 ppm:- 2>/dev/null"), width, height);
        // A failed run or a picture of another size gives an empty vector, so the size assertions
        // that follow fail.
        if (width != 640 || height != 480) return {};
        return pixels;
    }

    // Black ink inside [x1, x2] x [y1, y2], moved to its top-left corner.
    std::set<std::pair<int, int>> ink(int x1, int y1, int x2, int y2)
    {
        std::set<std::pair<int, int>> points;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (pixel(x, y) == 0) points.emplace(x, y);
        // Shifted to the top-left corner, the ink compares with font_ink by shape and spacing, not
        // by where the label sits.
        return normalised(points);
    }
    static std::set<std::pair<int, int>> font_ink(const std::string& text)
    {
        std::set<std::pair<int, int>> points;
        for (size_t i = 0; i < text.size(); ++i)
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 8; ++x)
                    if (machine::Font8x16[static_cast<uint8_t>(text[i]) * 16 + y] & (0x80 >> x))
                        points.emplace(static_cast<int>(8 * i) + x, y);
        return normalised(points);
    }
    static std::set<std::pair<int, int>> normalised(const std::set<std::pair<int, int>>& points)
    {
        // An empty set stays empty, because the loops run over no points.
        int min_x = 1 << 20, min_y = 1 << 20;
        for (auto [x, y] : points) min_x = std::min(min_x, x), min_y = std::min(min_y, y);
        std::set<std::pair<int, int>> moved;
        for (auto [x, y] : points) moved.emplace(x - min_x, y - min_y);
        return moved;
    }
};

TEST_F(PanelPictureTest, IsAStandardPcxThatFitsTheLoadersBuffer)
{
    const std::vector<uint8_t> bytes = read_bytes(BuiltPanel);
    ASSERT_GT(bytes.size(), 128u);
    // The loader reads at most PictureReadLimitBytes, so a larger file would lose its end.
    EXPECT_LE(bytes.size(), PictureReadLimitBytes) << "the bottom rows would never be drawn";
    EXPECT_EQ(bytes[0], 0x0A);  // ZSoft
    EXPECT_EQ(bytes[1], 5);     // version
    EXPECT_EQ(bytes[2], 1);     // run-length coding
    EXPECT_EQ(bytes[3], 1);     // one bit a plane
    // Little-endian Xmax and Ymax of 639 and 479 give 640 by 480; four planes of 80 bytes a line
    // are 640 pixels of one bit each.
    EXPECT_EQ(bytes[8] | bytes[9] << 8, 639);
    EXPECT_EQ(bytes[10] | bytes[11] << 8, 479);
    EXPECT_EQ(bytes[65], 4);
    EXPECT_EQ(bytes[66] | bytes[67] << 8, 80);
}

TEST_F(PanelPictureTest, ButtonFacesFillTheClickRegionsExactly)
{
    load_built_panel();
    for (const Region& r : Buttons) {
        SCOPED_TRACE(r.label);
        // Light on the first row and column, black on the last: the face
        // begins and ends exactly at the region's bounds.
        EXPECT_EQ(count(r.x1, r.y1, r.x2 - 1, r.y1, 15), r.x2 - r.x1);
        EXPECT_EQ(count(r.x1, r.y1, r.x1, r.y2 - 1, 15), r.y2 - r.y1);
        // Bounds are inclusive: for Setup, x 0 to 119 is 120 black pixels on the bottom row.
        EXPECT_EQ(count(r.x1, r.y2, r.x2, r.y2, 0), r.x2 - r.x1 + 1);
        EXPECT_EQ(count(r.x2, r.y1, r.x2, r.y2, 0), r.y2 - r.y1 + 1);
    }
}

TEST_F(PanelPictureTest, ButtonsCarryTheirLabels)
{
    load_built_panel();
    for (const Region& r : Buttons) {
        SCOPED_TRACE(r.label);
        // Two pixels inside the frame, unless a lamp coloured 2 or 6 stands in the region; then
        // the label starts three pixels right of the lamp's last column.
        int left = r.x1 + 2;
        // Play and Record: the label stands right of the lamp and its rim.
        for (int x = r.x1; x <= r.x2; ++x)
            if (count(x, r.y1, x, r.y2, 2) + count(x, r.y1, x, r.y2, 6) > 0) left = x + 3;
        EXPECT_EQ(ink(left, r.y1 + 2, r.x2 - 2, r.y2 - 2), font_ink(r.label));
    }
}

TEST_F(PanelPictureTest, StoredMarkSlotsAlongTheBottom)
{
    load_built_panel();
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(::testing::Message() << "slot " << k);
        // Slots are 38 pixels apart from x 12, but the last ends at 455 instead of 467, so it is
        // narrower (430 to 455).
        const int x1 = 12 + 38 * k, x2 = k == 11 ? 455 : x1 + 37;
        EXPECT_EQ(count(x1, 461, x2 - 1, 461, 15), x2 - x1);
        // The right edge is black on rows 461 to 479, which is 19 pixels.
        EXPECT_EQ(count(x2, 461, x2, 479, 0), 19);
        EXPECT_EQ(ink(x1 + 1, 462, x2 - 1, 478), font_ink(std::to_string(k + 1)));
    }
}

TEST_F(PanelPictureTest, WaveformAreaBoxAndSliderWellsAreBlack)
{
    load_built_panel();
    EXPECT_EQ(count(0, 0, 639, 255, 0), 640 * 256);
    // The parameter box covers x 291 to 464 and y 361 to 452: 174 by 92 pixels.
    EXPECT_EQ(count(291, 361, 464, 452, 0), 174 * 92) << "the parameter box's interior fill adds colour bits";
    const int slider_left[] = {480, 516, 552, 588, 611};
    const int slider_width[] = {31, 31, 31, 16, 16};
    for (int i = 0; i < 5; ++i) {
        const int x1 = slider_left[i], x2 = x1 + slider_width[i] - 1;
        // Each well spans rows 372 to 478, which is 107 rows.
        EXPECT_EQ(count(x1, 372, x2, 478, 0), slider_width[i] * 107) << "slider at " << x1;
        // At least one black pixel in the rows above the well, within 8 pixels on either side,
        // stands for the slider's label.
        EXPECT_GT(count(x1 - 8, 361, x2 + 8, 371, 0), 0) << "a label over the slider at " << x1;
    }
}

TEST_F(PanelPictureTest, PlayAndRecordAloneUseThePulsingColours)
{
    load_built_panel();
    EXPECT_GT(count(120, 361, 289, 405, 2), 50);
    EXPECT_GT(count(120, 406, 289, 450, 6), 50);
    // Counting colours 2 and 6 over the whole screen gives the same totals as in the two buttons,
    // so no other pixel uses them.
    EXPECT_EQ(count_screen(2), count(120, 361, 289, 405, 2));
    EXPECT_EQ(count_screen(6), count(120, 406, 289, 450, 6));
}

TEST_F(PanelPictureTest, ImageMagickReadsTheSamePicture)
{
    SONDAX_NEED_TOOLS("convert");
    load_built_panel();
    const std::vector<uint32_t> theirs = imagemagick_rgb(BuiltPanel);
    ASSERT_EQ(theirs.size(), 640u * 480u);
    const std::vector<uint32_t> ours = screen_rgb();
    int differing = 0;
    for (size_t i = 0; i < ours.size(); ++i) differing += ours[i] != theirs[i];
    EXPECT_EQ(differing, 0);
}

TEST_F(PanelPictureTest, AFourPlanePictureFromNetpbmLoadsAsImageMagickReadsIt)
{
    SONDAX_NEED_TOOLS("ppmtopcx", "convert");
    // Blocks of the standard palette's colours (yellow-brown 6 differs
    // between that palette and the VGA's, so it is left out).
    const uint32_t palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0x000000, 0xAAAAAA,
                                  0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    std::string ppm = "P6\n640 480\n255\n";
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            // Blocks 40 wide and 32 high, shifted along diagonals of 200, give every palette index
            // across the picture.
            const uint32_t c = palette[(x / 40 + y / 32 + (x + y) / 200) % 16];
            ppm += static_cast<char>(c >> 16), ppm += static_cast<char>(c >> 8), ppm += static_cast<char>(c);
        }
    }
    const fs::path input = folder / "test.ppm", pcx = folder / "sondax.000";
    std::ofstream(input, std::ios::binary) << ppm;
    // ppmtopcx writes four planes using the standard palette, the layout that the loader reads.
    ASSERT_EQ(
        std::system(
            ("ppmtopcx -planes=4 -stdpalette '" + input.string() + "' > '" + pcx.string() + "' 2>/dev/null").c_str()),
        0);
    ASSERT_LE(fs::file_size(pcx), PictureReadLimitBytes);
    ASSERT_EQ(xload(0), 1);
    const std::vector<uint32_t> theirs = imagemagick_rgb(pcx);
    ASSERT_EQ(theirs.size(), 640u * 480u);
    const std::vector<uint32_t> ours = screen_rgb();
    int differing = 0;
    for (size_t i = 0; i < ours.size(); ++i) differing += ours[i] != theirs[i];
    EXPECT_EQ(differing, 0);
    // The corners show that ImageMagick decoded the colours themselves: at (639, 479) the index is
    // (15 + 14 + 5) % 16 = 2, which is green 00AA00h.
    EXPECT_EQ(theirs[0], palette[0]);
    EXPECT_EQ(theirs[479 * 640 + 639], palette[(15 + 14 + 5) % 16]);
}

}  // namespace
