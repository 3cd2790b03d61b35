// High-pass (Hochpass): halves the amplitude of the half-waves of at least
// diff bytes (0..64), the low frequencies.
#pragma once

#include <cstdint>

#include "effects/sound.h"

namespace effect {

void HighPass(Sound& sound, uint32_t start, uint32_t end, int16_t diff);

}  // namespace effect
