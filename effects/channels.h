// Effects that look at neighbouring samples work on each channel of a stereo
// sound on its own, so that no channel leaks into the other.
#pragma once

#include <cstdint>
#include <functional>

#include "effects/sound.h"

namespace effect {

using MonoEffect = std::function<void(Sound& channel, uint32_t start, uint32_t end)>;

// Gathers the samples of one channel within [start, end) (within the
// buffer) into a mono sound of their own, runs the effect over all of it and
// puts them back; then the same for the other channel. Bytes outside the
// range stay, also those of a frame the range cuts in two.
void EachChannel(Sound& sound, uint32_t start, uint32_t end, const MonoEffect& effect);

}  // namespace effect
