#include "effects/change_volume.h"

#include <cstdlib>

#include "effects/amplify.h"

namespace effect {
namespace {

constexpr uint32_t VolumeDivisor = 400;

}  // namespace

void ChangeVolume(Sound& sound, uint32_t start, uint32_t end, int16_t vol) {
    if (vol == 0) return;
    const uint32_t k = 2 * static_cast<uint32_t>(std::abs(vol));
    MapBytes(sound, start, end, vol > 0 ? LouderTable(k, VolumeDivisor) : SofterTable(k, VolumeDivisor));
}

}  // namespace effect
