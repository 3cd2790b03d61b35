#include "machine/frame.h"

#include <algorithm>

namespace machine {

namespace {

// A DAC component of 6 bits as 8 bits: 0 stays 0, 63 becomes 255.
uint32_t widen(uint8_t component) { return static_cast<uint32_t>((component << 2) | (component >> 4)); }

// For a plane byte, the eight pixels' bits as the low bit of eight nibbles:
// pixel i (bit 7 - i of the byte, leftmost first) in nibble i.
struct NibbleSpread {
    std::array<uint32_t, 256> of{};
    constexpr NibbleSpread()
    {
        for (int byte = 0; byte < 256; ++byte)
            for (int i = 0; i < 8; ++i)
                if (byte & (0x80 >> i)) of[byte] |= 1u << (4 * i);
    }
};
constexpr NibbleSpread Spread;

}  // namespace

void frame_to_rgb(const Frame& frame, uint32_t* pixels)
{
    if (!frame.graphics || !frame.refresh_on) {
        std::fill(pixels, pixels + ScreenWidth * ScreenHeight, 0u);
        return;
    }
    std::array<uint32_t, 16> rgb{};
    for (int colour = 0; colour < 16; ++colour) {
        const uint8_t* entry = &frame.dac[frame.attribute[colour] * 3];
        rgb[colour] = widen(entry[0]) << 16 | widen(entry[1]) << 8 | widen(entry[2]);
    }
    const uint8_t* p0 = frame.planes.data();
    const uint8_t* p1 = p0 + PlaneBytesVisible;
    const uint8_t* p2 = p1 + PlaneBytesVisible;
    const uint8_t* p3 = p2 + PlaneBytesVisible;
    for (int i = 0; i < PlaneBytesVisible; ++i, pixels += 8) {
        uint32_t colours = Spread.of[p0[i]] | Spread.of[p1[i]] << 1 | Spread.of[p2[i]] << 2 | Spread.of[p3[i]] << 3;
        for (int x = 0; x < 8; ++x) pixels[x] = rgb[(colours >> (4 * x)) & 0x0F];
    }
}

}  // namespace machine
