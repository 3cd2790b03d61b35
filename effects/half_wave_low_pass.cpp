#include "effects/half_wave_low_pass.h"

#include "effects/half_wave.h"

namespace effect {

// The amplitude loses 10/21 of itself.
void LowPass(Sound& sound, uint32_t start, uint32_t end, int16_t diff)
{
    constexpr AmplitudeRule Soften = AmplitudeRule::Make(Scale::Softer, 10, 21);
    FilterHalfWaves(sound, start, end, {LengthTest::AtMost, diff, Soften});
}

}  // namespace effect
