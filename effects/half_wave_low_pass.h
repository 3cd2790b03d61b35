// Low-pass (Tiefpass): scales the half-waves of at most diff bytes, the high
// frequencies, by about 11/21. With diff 0 nothing changes; diff is taken
// within 0..64.
#pragma once

#include <cstdint>

#include "effects/sound.h"

namespace effect {

void LowPass(Sound& sound, uint32_t start, uint32_t end, int16_t diff);

}  // namespace effect
