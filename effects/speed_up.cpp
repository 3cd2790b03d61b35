#include "effects/speed_up.h"

#include <algorithm>
#include <cstring>

namespace effect {
namespace {

constexpr uint32_t SkippedBytes = 5;  // reading starts this far into the range
constexpr uint8_t Silence = 127;

// Byte start + k, k = 1 .. K, becomes byte start + 5 + (11 (k - 1)) div 10
// for every such source byte before end: ten bytes copied, one skipped.
// Reads lie ahead of writes, so the source is intact when read.
void Squeeze(uint8_t* x, uint32_t start, uint32_t end)
{
    if (end - start <= SkippedBytes) return;
    const uint32_t readable = end - start - SkippedBytes;
    const uint32_t count = static_cast<uint32_t>((uint64_t{readable} * 10 + 10) / 11);
    uint8_t* out = x + start + 1;
    const uint8_t* source = x + start + SkippedBytes;
    uint32_t k = 0;
    for (; count - k >= 10; k += 10, source += 11) std::memmove(out + k, source, 10);
    std::memmove(out + k, source, count - k);
}

}  // namespace

void SpeedUp(Sound& sound, uint32_t start, uint32_t end)
{
    end = EndInBuffer(sound, end);
    if (end < start) return;
    uint8_t* x = sound.bytes;
    Squeeze(x, start, end);
    const uint32_t cut = (end - start) / 10;
    std::memmove(x + end - cut, x + end, sound.capacity - end);
    const uint32_t shortened = sound.used > cut ? sound.used - cut : 0;
    sound.used = std::max(shortened, std::min(start, sound.used));
    std::memset(x + sound.used, Silence, std::min(cut, sound.capacity - sound.used));
}

}  // namespace effect
