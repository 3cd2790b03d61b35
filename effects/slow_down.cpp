#include "effects/slow_down.h"

#include <algorithm>
#include <cstring>

#include "effects/byte_permute.h"

namespace effect {
namespace {

// Each 9 source bytes give 10: byte m of the output is source byte
// (9m + 1) div 10, so within a group of ten these are the source offsets.
constexpr uint8_t GroupSource[10] = {0, 1, 1, 2, 3, 4, 5, 6, 7, 8};

#if defined(__x86_64__)
// Processors with AVX-512 byte permutes stretch six groups a step: 60 bytes
// (and the next group's first four, written again by the next step) picked
// from 64 source bytes. Returns how many bytes it wrote, whole groups; it
// reads no source byte from sourceCount on.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) uint32_t StretchPermuted(uint8_t* out, const uint8_t* source,
                                                                                uint32_t count, uint32_t sourceCount)
{
    constexpr uint32_t Groups = 6, StepBytes = 10 * Groups, StepSource = 9 * Groups;
    alignas(64) uint8_t picks[64];
    for (uint32_t k = 0; k < 64; ++k) picks[k] = static_cast<uint8_t>(9 * (k / 10) + GroupSource[k % 10]);
    const __m512i pick = _mm512_load_si512(picks);
    uint32_t m = 0, s = 0;
    for (; count - m >= 64 && sourceCount - s >= 64; m += StepBytes, s += StepSource) {
        const __m512i bytes = _mm512_loadu_si512(source + s);
        _mm512_storeu_si512(out + m, _mm512_permutex2var_epi8(bytes, pick, bytes));
    }
    return m;
}
#endif

// Writes count bytes to out from the sourceCount at source.
void Stretch(uint8_t* out, const uint8_t* source, uint32_t count, uint32_t sourceCount)
{
    uint32_t m = 0;
#if defined(__x86_64__)
    if (HasBytePermutes()) {
        m = StretchPermuted(out, source, count, sourceCount);
        source += m / 10 * 9;
    }
#endif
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
    Stretch(x + start, clip.bytes, n + add, n);
    GrowUsed(sound, add);
    clip.used = std::min(1u, clip.capacity);
    return true;
}

}  // namespace effect
