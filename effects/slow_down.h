// Slow down (slow): stretches a work range by 10/9 in place, picking the
// source byte at the truncated position; the rest of the sound moves up to
// make room. The clip buffer is the scratch space and afterwards counts one
// byte.
#pragma once

#include <cstdint>

#include "effects/sound.h"

namespace effect {

// False when the range is longer than the clip buffer, the stretched range
// would pass the end of the edit buffer, or the range ends before it starts.
bool SlowDownFits(const Sound& sound, const Sound& clip, uint32_t start, uint32_t end);

// Returns false, changing nothing, when the range does not fit.
bool SlowDown(Sound& sound, Sound& clip, uint32_t start, uint32_t end);

}  // namespace effect
