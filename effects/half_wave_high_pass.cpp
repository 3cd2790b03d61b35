#include "effects/half_wave_high_pass.h"

#include "effects/half_wave.h"

namespace effect {

// Halfway towards the midpoint: the amplitude loses 10/20 of itself.
void HighPass(Sound& sound, uint32_t start, uint32_t end, int16_t diff)
{
    constexpr AmplitudeRule Halve = AmplitudeRule::Make(Scale::Softer, 10, 20);
    FilterHalfWaves(sound, start, end, {LengthTest::AtLeast, diff, Halve});
}

}  // namespace effect
