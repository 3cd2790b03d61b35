// Enhancer (EnhHigh): raises the amplitude of the half-waves of at least
// diff bytes (0..64) by half, clipped to 0..255. With diff 0 every
// half-wave passes.
#pragma once

#include <cstdint>

#include "effects/sound.h"

namespace effect {

void EnhanceHigh(Sound& sound, uint32_t start, uint32_t end, int16_t diff);

}  // namespace effect
