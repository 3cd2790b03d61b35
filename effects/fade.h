// Fade in and fade out: the amplitude of the byte j places into a range of n
// bytes shrinks by (amplitude * j) div n (fade out) or by
// (amplitude * (n - j)) div n (fade in); results never cross the midpoint.
#pragma once

#include <cstdint>

#include "effects/sound.h"

namespace effect {

void FadeIn(Sound& sound, uint32_t start, uint32_t end);
void FadeOut(Sound& sound, uint32_t start, uint32_t end);

}  // namespace effect
