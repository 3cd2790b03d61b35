#include "effects/change_volume.h"

#include <cstdlib>

#include "effects/amplify.h"

namespace effect {
namespace {

constexpr uint32_t VolumeDivisor = 400;

// Softer: c - ((c - 128) * k) div 400 above the midpoint and
// c + ((127 - c) * k) div 400 below; for k above 400 the wave crosses over.
ByteTable SofterTable(uint32_t k)
{
    ByteTable table;
    for (int32_t c = 0; c < 256; ++c) {
        const int32_t change = static_cast<int32_t>(Amplitude(c) * k / VolumeDivisor);
        table[c] = static_cast<uint8_t>(IsUpperHalf(c) ? c - change : c + change);
    }
    return table;
}

}  // namespace

void ChangeVolume(Sound& sound, uint32_t start, uint32_t end, int16_t vol)
{
    if (vol == 0) return;
    const uint32_t k = 2 * static_cast<uint32_t>(std::abs(vol));
    MapBytes(sound, start, end, vol > 0 ? LouderTable(k, VolumeDivisor) : SofterTable(k));
}

}  // namespace effect
