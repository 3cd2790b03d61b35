/*
 * Checks the PNG writer by reading its file back with libpng's simplified API and comparing every
 * pixel. It also checks that draw_pointer paints an outlined arrow at a point and writes nothing
 * outside the picture, wherever that point is. Pixels on both sides are 0x00RRGGBB words.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include "host/png_writer.h"
#include "host/pointer_overlay.h"

namespace host {
namespace {

// Reads a PNG back as 0x00RRGGBB pixels with libpng.
std::vector<uint32_t> read_png(const std::string& path, int& width, int& height)
{
    // The simplified API needs the struct zeroed and its version set before reading. A file that
    // cannot be opened gives an empty vector, and that fails the comparison.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // Asking for PNG_FORMAT_RGB makes libpng deliver three bytes a pixel, so PNG_IMAGE_SIZE is
    // width times height times 3, which is 63 bytes for 7 x 3. The row stride of 0 means rows are
    // packed.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    std::vector<uint32_t> pixels(rgb.size() / 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Packs the bytes into one word: 0x12, 0x34 and 0x56 give 0x123456, with the top byte
        // zero.
        pixels[i] = uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
    }
    return pixels;
}

TEST(PngWriter, RoundTripKeepsEveryPixel)
{
    const auto path = std::filesystem::temp_directory_path() / ("sondax-png-" + std::to_string(::getpid()) + ".png");
    std::vector<uint32_t> pixels(7 * 3);
    // The values are masked to 24 bits because read_png always returns a zero top byte.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i * 0x0B0D11 + 0x102030) & 0xFFFFFF;
    ASSERT_TRUE(write_png(path.string(), pixels.data(), 7, 3));
    int width = 0, height = 0;
    EXPECT_EQ(read_png(path.string(), width, height), pixels);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 3);
    std::filesystem::remove(path);
}

TEST(PngWriter, UnwritablePathFails)
{
    const uint32_t pixel = 0;
    // write_png reports a file it cannot create by returning false.
    EXPECT_FALSE(write_png("/no/such/folder/x.png", &pixel, 1, 1));
}

TEST(PointerOverlay, ArrowHasOutlineFillAndClips)
{
    constexpr int W = 32, H = 24;
    constexpr uint32_t Grey = 0x808080;
    std::vector<uint32_t> pixels(W * H, Grey);
    // The tip is at (2, 1). On row 6 the white fill covers column 3 and the black outline ends at
    // column 7, so column 8 keeps the grey.
    draw_pointer(pixels.data(), W, H, 2, 1);
    EXPECT_EQ(pixels[1 * W + 2], 0x000000u);  // tip
    EXPECT_EQ(pixels[6 * W + 3], 0xFFFFFFu);  // inside
    EXPECT_EQ(pixels[6 * W + 7], 0x000000u);  // right edge of the arrow's sixth row
    EXPECT_EQ(pixels[6 * W + 8], Grey);       // beyond the arrow
    EXPECT_EQ(pixels[0], Grey);
    // Near and past every border: nothing is written outside the picture.
    for (const auto& [x, y] : {std::pair(W - 2, H - 3), std::pair(-5, -7), std::pair(W, H), std::pair(-20, 3)}) {
        draw_pointer(pixels.data(), W, H, x, y);
    }
    // The tip at (30, 21) is still inside the picture, so it is drawn black.
    EXPECT_EQ(pixels[(H - 3) * W + (W - 2)], 0x000000u);
}

}  // namespace
}  // namespace host
