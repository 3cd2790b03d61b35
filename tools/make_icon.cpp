// Makes the desktop icon from the panel's own artwork: the mixer sliders of
// the first screen (the PPM preview that make_panel writes), shrunk to fit a
// 128 x 128 RGBA PNG, with transparent bands above and below.
//
//   make_icon PREVIEW.ppm ICON.png
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int PreviewWidth = 640;
constexpr int PreviewHeight = 480;
constexpr int SlidersLeft = 472;  // the mixer box of the panel, bottom right
constexpr int SlidersTop = 360;
constexpr int SlidersWidth = 168;
constexpr int SlidersHeight = 120;
constexpr int IconSize = 128;
constexpr int IconHeightUsed = IconSize * SlidersHeight / SlidersWidth;  // keeps the shape: 91

// The pixels of a binary PPM (P6) of 640 x 480, 8 bits a component.
std::vector<uint8_t> read_preview(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, depth = 0;
    file >> magic >> width >> height >> depth;
    file.get();
    if (magic != "P6" || width != PreviewWidth || height != PreviewHeight || depth != 255) return {};
    std::vector<uint8_t> rgb(PreviewWidth * PreviewHeight * 3);
    file.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return file ? rgb : std::vector<uint8_t>{};
}

// Nearest-neighbour shrink of the slider box into the middle band of the icon.
std::vector<uint8_t> icon_pixels(const std::vector<uint8_t>& rgb)
{
    std::vector<uint8_t> rgba(IconSize * IconSize * 4, 0);
    const int top = (IconSize - IconHeightUsed) / 2;
    for (int y = 0; y < IconHeightUsed; ++y) {
        for (int x = 0; x < IconSize; ++x) {
            const int sx = SlidersLeft + x * SlidersWidth / IconSize;
            const int sy = SlidersTop + y * SlidersHeight / IconHeightUsed;
            const uint8_t* from = &rgb[(sy * PreviewWidth + sx) * 3];
            uint8_t* to = &rgba[((top + y) * IconSize + x) * 4];
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 255;
        }
    }
    return rgba;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon PREVIEW.ppm ICON.png\n");
        return 2;
    }
    const std::vector<uint8_t> rgb = read_preview(argv[1]);
    if (rgb.empty()) {
        std::fprintf(stderr, "make_icon: %s is not a 640 x 480 PPM picture\n", argv[1]);
        return 1;
    }
    const std::vector<uint8_t> rgba = icon_pixels(rgb);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = IconSize;
    image.height = IconSize;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, argv[2], 0, rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
