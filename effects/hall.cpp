/*
 * Mixes a delayed copy of the range in and grows the sound by the delay; HallDelay sets the delay
 * and Hall clamps the range to the buffer.
 */
#include "effects/hall.h"

#include "effects/delay_mix.h"

namespace effect {
namespace {

// The byte at the target counts 4, the delayed byte 3, over 5: 128 becomes 129.
constexpr DelayMix HallMix{3, 4, 5, 50};
constexpr uint32_t ReflectionsPerSecond = 13;

}  // namespace

uint32_t HallDelay(const HallParams& params)
{
    // Mono at playSpeed 13000 gives 13000 / 13 = 1000 bytes before WholeFrames.
    return WholeFrames((params.stereo + 1u) * params.playSpeed / ReflectionsPerSecond, params.stereo != 0);
}

void Hall(Sound& sound, uint32_t start, uint32_t end, const HallParams& params)
{
    const uint32_t d = HallDelay(params);
    if (d < sound.capacity) {
        if (!DelayFits(sound.capacity, end, d)) end = sound.capacity - d - 1;
        if (end > start) MixDelayed<HallMix>(sound.bytes, start + 1, end, d);
    }
    GrowUsed(sound, d);
}

}  // namespace effect
