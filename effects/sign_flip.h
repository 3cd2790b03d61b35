// Sign flip: unsigned sample bytes into two's-complement ones and back.
#pragma once

#include <cstdint>

#include "effects/sound.h"

namespace effect {

// Adds 128 modulo 256 to every byte of [start, end).
void FlipSign(Sound& sound, uint32_t start, uint32_t end);

}  // namespace effect
