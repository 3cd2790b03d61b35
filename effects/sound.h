// The edit buffer as an effect sees it: its bytes, its capacity and the used
// length. Effects work on these alone, so each can be run on a byte array.
#pragma once

#include <algorithm>
#include <cstdint>

namespace effect {

struct Sound {
    uint8_t* bytes;       // the edit buffer (VOCp)
    uint32_t capacity;    // VOClength: no effect reads or writes at or beyond it
    uint32_t used;        // VOClast: effects that write past it raise it (limited to capacity)
    bool stereo = false;  // Stereo: the bytes are frames of a left (even offset) and a right byte
};

// The end of a work range, kept inside the buffer.
inline uint32_t EndInBuffer(const Sound& sound, uint32_t end) { return std::min(end, sound.capacity); }

// A delay or offset in bytes rounded down to whole frames: even in stereo,
// so that a delayed byte lands in its own channel.
inline uint32_t WholeFrames(uint32_t bytes, bool stereo) { return stereo ? bytes & ~1u : bytes; }

// Raises the used length by grow bytes, limited to the capacity.
inline void GrowUsed(Sound& sound, uint32_t grow)
{
    sound.used = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{sound.used} + grow, sound.capacity));
}

}  // namespace effect
