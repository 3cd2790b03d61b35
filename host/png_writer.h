// PNG output of screen pictures.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// Writes width x height pixels of 0x00RRGGBB as an 8-bit RGB PNG.
// Returns false when the file cannot be written.
bool write_png(const std::string& path, const uint32_t* pixels, int width, int height);

}  // namespace host
