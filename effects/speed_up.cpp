#include "effects/speed_up.h"

#include <algorithm>
#include <cstring>

#include "effects/byte_permute.h"

namespace effect {
namespace {

constexpr uint32_t SkippedBytes = 5;  // reading starts this far into the range
constexpr uint8_t Silence = 127;

#if defined(__x86_64__)
// Processors with AVX-512 byte permutes copy five groups a step: 50 bytes
// picked from 55 of the 64 read. Returns how many bytes it wrote, whole
// groups; it reads no source byte from readable on.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) uint32_t SqueezePermuted(uint8_t* out, const uint8_t* source,
                                                                                uint32_t count, uint32_t readable)
{
    constexpr uint32_t Groups = 5, StepBytes = 10 * Groups, StepSource = 11 * Groups;
    alignas(64) uint8_t picks[64] = {};
    for (uint32_t k = 0; k < StepBytes; ++k) picks[k] = static_cast<uint8_t>(11 * (k / 10) + k % 10);
    const __m512i pick = _mm512_load_si512(picks);
    constexpr __mmask64 Written = (uint64_t{1} << StepBytes) - 1;
    uint32_t k = 0, s = 0;
    for (; count - k >= StepBytes && readable - s >= 64; k += StepBytes, s += StepSource) {
        const __m512i bytes = _mm512_loadu_si512(source + s);
        _mm512_mask_storeu_epi8(out + k, Written, _mm512_permutex2var_epi8(bytes, pick, bytes));
    }
    return k;
}
#endif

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
#if defined(__x86_64__)
    if (HasBytePermutes()) {
        k = SqueezePermuted(out, source, count, readable);
        source += k / 10 * 11;
    }
#endif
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
