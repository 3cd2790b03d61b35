#include "effects/high_pass.h"

#include "effects/amplify.h"
#include "effects/half_wave.h"

namespace effect {

// Halfway towards the midpoint: amplitude times 10/20.
void HighPass(Sound& sound, uint32_t start, uint32_t end, int16_t diff)
{
    FilterHalfWaves(sound, start, end, {LengthTest::AtLeast, diff, SofterTable(10, 20)});
}

}  // namespace effect
