// Change volume: every byte's amplitude scaled by 1 + 2 * vol / 400.
#pragma once

#include <cstdint>

#include "effects/sound.h"

namespace effect {

// vol -300..300; louder results clip to 0..255, below -200 the wave comes
// out inverted; vol 0 changes nothing.
void ChangeVolume(Sound& sound, uint32_t start, uint32_t end, int16_t vol);

}  // namespace effect
