#include "effects/slow_down.h"

#include <algorithm>
#include <cstring>

namespace effect {
namespace {

// Each 9 source bytes give 10: byte m of the output is source byte
// (9m + 1) div 10, so within a group of ten these are the source offsets.
constexpr uint8_t GroupSource[10] = {0, 1, 1, 2, 3, 4, 5, 6, 7, 8};

// Writes count bytes to out from source.
void Stretch(uint8_t* out, const uint8_t* source, uint32_t count)
{
    uint32_t m = 0;
    for (; count - m >= 10; m += 10, source += 9) {
        for (int j = 0; j < 10; ++j) out[m + j] = source[GroupSource[j]];
    }
    for (int j = 0; m < count; ++m, ++j) out[m] = source[GroupSource[j]];
}

}  // namespace

bool SlowDownFits(const Sound& sound, const Sound& clip, uint32_t start, uint32_t end)
{
    if (end < start) return false;
    const uint32_t n = end - start;
    return n <= clip.capacity && uint64_t{end} + n / 9 <= sound.capacity;
}

bool SlowDown(Sound& sound, Sound& clip, uint32_t start, uint32_t end)
{
    if (!SlowDownFits(sound, clip, start, end)) return false;
    const uint32_t n = end - start;
    const uint32_t add = n / 9;
    uint8_t* x = sound.bytes;
    std::memcpy(clip.bytes, x + start, n);
    std::memmove(x + end + add, x + end, sound.capacity - end - add);
    Stretch(x + start, clip.bytes, n + add);
    GrowUsed(sound, add);
    clip.used = std::min(1u, clip.capacity);
    return true;
}

}  // namespace effect
