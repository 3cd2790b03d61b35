// A picture as 0x00RRGGBB pixels, read from a PNG file; empty when the
// file is missing or unreadable.
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace e2e {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    static Picture read(const std::filesystem::path& file)
    {
        Picture picture;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return picture;
        picture.width = static_cast<int>(image.width);
        picture.height = static_cast<int>(image.height);
        picture.pixels.resize(rgb.size() / 3);
        for (size_t i = 0; i < picture.pixels.size(); ++i)
            picture.pixels[i] = static_cast<uint32_t>(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]);
        return picture;
    }

    bool empty() const { return pixels.empty(); }
    // The pixel at (x, y), 0xDEAD outside the picture.
    uint32_t at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[static_cast<size_t>(y) * width + x] : 0xDEAD;
    }
    bool operator==(const Picture&) const = default;
};

}  // namespace e2e
