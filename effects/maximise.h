// Raise to full volume: a gain of 1 + (255 - peak) / 100 from the highest
// byte of the range; the lower half-wave is not measured and may clip.
#pragma once

#include <cstdint>

#include "effects/sound.h"

namespace effect {

// false, with nothing changed, when no byte of the range lies above 127.
bool Maximise(Sound& sound, uint32_t start, uint32_t end);

}  // namespace effect
