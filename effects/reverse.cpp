#include "effects/reverse.h"

namespace effect {
namespace {

// lo[k] and hi[-k] change places for k < count; the two runs do not overlap,
// so the loop goes through vector registers with the bytes of one turned
// round. Processors with AVX2 take 32 bytes a step.
__attribute__((target_clones("avx2", "default")))
void Exchange(uint8_t* __restrict lo, uint8_t* __restrict hi, uint32_t count) {
    for (uint32_t k = 0; k < count; ++k) {
        const uint8_t low = lo[k];
        lo[k] = hi[-int64_t{k}];
        hi[-int64_t{k}] = low;
    }
}

}  // namespace

void Reverse(Sound& sound, uint32_t start, uint32_t end) {
    if (end <= start) return;
    const uint32_t pairs = (end - start) >> 1;
    // Pairs k < first would reach at or past the capacity with their upper byte.
    const uint32_t first = end < sound.capacity ? 0 : end - sound.capacity + 1;
    if (first >= pairs) return;
    Exchange(sound.bytes + start + first, sound.bytes + end - first, pairs - first);
}

}  // namespace effect
