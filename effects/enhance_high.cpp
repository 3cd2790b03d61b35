#include "effects/enhance_high.h"

#include "effects/half_wave.h"

namespace effect {

// Half as far again from the midpoint, clipped to 0..255.
void EnhanceHigh(Sound& sound, uint32_t start, uint32_t end, int16_t diff)
{
    constexpr AmplitudeRule Raise = AmplitudeRule::Make(Scale::Louder, 1, 2);
    FilterHalfWaves(sound, start, end, {LengthTest::AtLeast, diff, Raise});
}

}  // namespace effect
