// The echo pass that echo and robot share, and the delay they compute from
// the sample rate: whole bytes per millisecond times a delay in
// milliseconds, held in 16 bits.
#pragma once

#include <cstdint>

#include "effects/sound.h"

namespace effect {

// ((((stereo + 1) * playSpeed) div 1000) * ms) mod 65536, in stereo rounded
// down to whole frames.
uint16_t DelayBytes(uint8_t stereo, uint32_t playSpeed, uint32_t ms);

// passes echo passes with delay d; pass p mixes (start + 2 * d * p, end]:
// x[i + d] = clip((4 * x[i] + 3 * x[i + d]) div 6 - 21). The caller has
// checked that end + d lies below the capacity.
void EchoPasses(Sound& sound, uint32_t start, uint32_t end, uint32_t d, uint32_t passes);

}  // namespace effect
