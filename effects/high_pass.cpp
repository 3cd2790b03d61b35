#include "effects/high_pass.h"

#include "effects/half_wave.h"

namespace effect {
namespace {

// Halfway towards the midpoint; 127 and 128 stay.
constexpr uint8_t Halve(int c)
{
    if (c >= 128) return static_cast<uint8_t>(c - (c - 128) * 10 / 20);
    return static_cast<uint8_t>(c + (127 - c) * 10 / 20);
}

constexpr ByteRule HalveRule = MakeByteRule(Halve);

}  // namespace

void HighPass(Sound& sound, uint32_t start, uint32_t end, int16_t diff)
{
    FilterHalfWaves(sound, start, end, {LengthTest::AtLeast, diff, HalveRule});
}

}  // namespace effect
