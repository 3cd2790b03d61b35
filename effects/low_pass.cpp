#include "effects/low_pass.h"

#include "effects/amplify.h"
#include "effects/half_wave.h"

namespace effect {

// 10/21 of the way towards the midpoint.
void LowPass(Sound& sound, uint32_t start, uint32_t end, int16_t diff)
{
    FilterHalfWaves(sound, start, end, {LengthTest::AtMost, diff, SofterTable(10, 21)});
}

}  // namespace effect
