#include "effects/reverse.h"

#include "effects/channels.h"

namespace effect {
namespace {

// lo[k] and hi[-k] change places for k < count; the two runs do not overlap,
// so the loop goes through vector registers with the bytes of one turned
// round. Processors with AVX2 take 32 bytes a step.
__attribute__((target_clones("avx2", "default"))) void Exchange(uint8_t* __restrict lo, uint8_t* __restrict hi,
                                                                uint32_t count)
{
    for (uint32_t k = 0; k < count; ++k) {
        const uint8_t low = lo[k];
        lo[k] = hi[-int64_t{k}];
        hi[-int64_t{k}] = low;
    }
}

}  // namespace

void Reverse(Sound& sound, uint32_t start, uint32_t end)
{
    if (sound.stereo) return EachChannel(sound, start, end, Reverse);
    end = EndInBuffer(sound, end);
    if (end <= start) return;
    Exchange(sound.bytes + start, sound.bytes + end - 1, (end - start) >> 1);
}

}  // namespace effect
