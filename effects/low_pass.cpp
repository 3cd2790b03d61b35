#include "effects/low_pass.h"

#include "effects/half_wave.h"

namespace effect {
namespace {

// 10/21 of the way towards the midpoint; 127 and 128 stay.
constexpr uint8_t Soften(int c)
{
    if (c >= 128) return static_cast<uint8_t>(c - (c - 128) * 10 / 21);
    return static_cast<uint8_t>(c + (127 - c) * 10 / 21);
}

constexpr ByteRule SoftenRule = MakeByteRule(Soften);

}  // namespace

void LowPass(Sound& sound, uint32_t start, uint32_t end, int16_t diff)
{
    FilterHalfWaves(sound, start, end, {LengthTest::AtMost, diff, SoftenRule});
}

}  // namespace effect
