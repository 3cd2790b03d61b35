// Speed up (fast): resamples a work range in place, reading 1.1 source bytes
// per byte written from five bytes into the range, then shortens it by a
// tenth; the rest of the sound moves down and the freed end becomes silence.
#pragma once

#include <cstdint>

#include "effects/sound.h"

namespace effect {

// A range with its end before its start changes nothing. When the cut would
// take the used length below the range start (a range reaching past the
// sound), the used length stops at the range start.
void SpeedUp(Sound& sound, uint32_t start, uint32_t end);

}  // namespace effect
