#include "effects/reverse.h"

#include <utility>

namespace effect {

void Reverse(Sound& sound, uint32_t start, uint32_t end) {
    if (end <= start) return;
    const uint32_t pairs = (end - start) >> 1;
    // Pairs k < first would reach at or past the capacity with their upper byte.
    const uint32_t first = end < sound.capacity ? 0 : end - sound.capacity + 1;
    uint8_t* p = sound.bytes;
    for (uint32_t k = first; k < pairs; ++k) std::swap(p[start + k], p[end - k]);
}

}  // namespace effect
