// Reverse: the bytes at start + k and end - k change places for
// k < (end - start) div 2, so the byte at end itself takes part.
#pragma once

#include <cstdint>

#include "effects/sound.h"

namespace effect {

// A pair whose upper byte would lie at or beyond the capacity is left out.
void Reverse(Sound& sound, uint32_t start, uint32_t end);

}  // namespace effect
