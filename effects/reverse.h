// Reverse: the samples of [start, end) in the opposite order; in stereo each
// channel's samples within the range are reversed on their own, so that
// whole frames come out reversed.
#pragma once

#include <cstdint>

#include "effects/sound.h"

namespace effect {

// A range reaching past the capacity is reversed up to the capacity.
void Reverse(Sound& sound, uint32_t start, uint32_t end);

}  // namespace effect
