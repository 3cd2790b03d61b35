// Silence trimmer (Rauschfilter): a stretch of at least 392 quiet bytes
// (within varia of 128) that ends at a loud byte becomes exact silence (127),
// together with the loud byte before it. The length of the sound stays. In
// stereo the trimmer judges and silences whole frames: a frame is quiet when
// both its bytes are, and the counts stay in bytes (392 bytes, 196 frames).
#pragma once

#include <cstdint>

#include "effects/sound.h"

namespace effect {

constexpr uint32_t WidenedRange = 393;  // what a range shorter than 392 bytes grows to

// A range of 391 bytes or less is first widened to 393 (within the buffer).
// A quiet stretch that no loud byte follows stays; at most 32768 bytes are
// silenced per stretch. In stereo a frame the range cuts in two stays.
void TrimSilence(Sound& sound, uint32_t start, uint32_t end, int16_t varia);

}  // namespace effect
