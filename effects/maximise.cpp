/*
 * Finds the range's highest byte and raises every byte through LouderTable(255 - peak, 100); a
 * range that is empty or all at 127 or below is left alone.
 */
#include "effects/maximise.h"

#include <algorithm>

#include "effects/amplify.h"

namespace effect {
namespace {

constexpr uint32_t MaximiseDivisor = 100;

uint8_t Peak(const Sound& sound, uint32_t start, uint32_t end)
{
    uint8_t peak = 0;
    for (uint32_t i = start; i < end; ++i) peak = std::max(peak, sound.bytes[i]);
    return peak;
}

}  // namespace

bool Maximise(Sound& sound, uint32_t start, uint32_t end)
{
    end = EndInBuffer(sound, end);
    const uint8_t peak = Peak(sound, start, end);
    if (peak <= 127) return false;
    // Peak 200 gives LouderTable(55, 100).
    MapBytes(sound, start, end, LouderTable(255u - peak, MaximiseDivisor));
    return true;
}

}  // namespace effect
