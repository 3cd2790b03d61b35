#include "effects/enhance_high.h"

#include "effects/amplify.h"
#include "effects/half_wave.h"

namespace effect {

// Half as far again from the midpoint, clipped to 0..255.
void EnhanceHigh(Sound& sound, uint32_t start, uint32_t end, int16_t diff)
{
    FilterHalfWaves(sound, start, end, {LengthTest::AtLeast, diff, LouderTable(1, 2)});
}

}  // namespace effect
