#include "ui/pcx.h"

#include <cstdio>
#include <vector>

#include "platform/pc.h"
#include "ui/map_mask.h"

namespace {

// PCX header fields the loader uses; the rest of the 128 bytes is ignored.
constexpr size_t PlanesOffset = 65;     // colour planes per scan line
constexpr size_t LineBytesOffset = 66;  // bytes per plane line, low byte
constexpr size_t DataOffset = 128;      // encoded picture data
constexpr uint8_t RunCode = 0xC0;       // C0h-FFh: repeat count in the low six bits

// Puts decoded bytes into display memory: each scan line is one plane line
// after the other, each written through the map mask of its plane.
struct PlaneWriter {
    uint8_t planes;
    uint8_t line_bytes;
    uint16_t offset = 0;
    uint8_t mask = 1;
    uint8_t plane = 1;

    void put(uint8_t value)
    {
        platform::vram_write(offset, value);
        ++offset;
        if (offset % line_bytes != 0) return;
        if (plane < planes) {
            offset = static_cast<uint16_t>(offset - line_bytes);  // next plane, same scan line
            mask = static_cast<uint8_t>(mask << 1);
            ++plane;
        } else {
            mask = 1;
            plane = 1;
        }
        SetMapMask(mask);
    }
};

// A run code in the last byte read has no data byte: it writes nothing.
void decode(const uint8_t* data, size_t size, PlaneWriter& out)
{
    size_t i = DataOffset;
    while (i < size) {
        const uint8_t code = data[i++];
        if (code < RunCode) {
            out.put(code);
            continue;
        }
        if (i >= size) break;
        const uint8_t value = data[i++];
        for (int count = code - RunCode; count > 0; --count) out.put(value);
    }
}

}  // namespace

int xload(uint8_t n)
{
    char name[16];
    std::snprintf(name, sizeof name, "sondax.%03u", n);
    std::FILE* file = platform::pc().dos_open(name, "rb");
    if (!file) return 0;
    std::vector<uint8_t> data(PictureReadLimitBytes);
    const size_t size = std::fread(data.data(), 1, data.size(), file);
    std::fclose(file);
    if (size <= DataOffset) return 1;  // no picture data: nothing to draw
    // A line length of 0 would make every byte a line end: unloadable.
    if (data[LineBytesOffset] == 0) return 0;

    SetMapMask(1);
    PlaneWriter out{data[PlanesOffset], data[LineBytesOffset]};
    decode(data.data(), size, out);
    SetMapMask(AllPlanes);
    return 1;
}
