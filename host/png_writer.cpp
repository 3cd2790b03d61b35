/*
 * Saves a screen picture through libpng's simplified write API, after packing each pixel into
 * three bytes.
 */
#include "host/png_writer.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace host {

bool write_png(const std::string& path, const uint32_t* pixels, int width, int height)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < rgb.size() / 3; ++i) {
        // The top byte is dropped: 0x00FF8000 becomes FF 80 00.
        rgb[3 * i + 0] = static_cast<uint8_t>(pixels[i] >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(pixels[i]);
    }
    png_image image;
    // The simplified API wants the struct zeroed, with only version and the image fields set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // Rows are width * 3 bytes apart, 1920 for a 640-pixel width.
    const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr);
    png_image_free(&image);
    return ok != 0;
}

}  // namespace host
