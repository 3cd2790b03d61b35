#include "effects/enhance_high.h"

#include <algorithm>

#include "effects/half_wave.h"

namespace effect {
namespace {

// Half as far again from the midpoint; 0, 127, 128 and 255 stay.
constexpr uint8_t Raise(int c)
{
    if (c >= 128) return static_cast<uint8_t>(std::min(255, c + (c - 128) / 2));
    return static_cast<uint8_t>(std::max(0, c - (127 - c) / 2));
}

constexpr ByteRule RaiseRule = MakeByteRule(Raise);

}  // namespace

void EnhanceHigh(Sound& sound, uint32_t start, uint32_t end, int16_t diff)
{
    FilterHalfWaves(sound, start, end, {LengthTest::AtLeast, diff, RaiseRule});
}

}  // namespace effect
