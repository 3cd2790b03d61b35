#include "effects/fade.h"

#include <algorithm>

#include "effects/byte_map.h"

namespace effect {
namespace {

// The quotient (amplitude * j) div n is taken from a double product, which
// vectorises where an integer division does not. amplitude * j < 2^39 is
// exact; multiplying by 1/n raised by 2^-46 lands within 2^-45 above the true
// quotient, never below it. A quotient that is not whole lies at least 1/n
// (n < 2^32) below the next whole number, far more than 127 * 2^-45, so the
// truncation gives exactly the integer result, also for ranges whose
// products do not fit 32 bits.
constexpr double QuotientBias = 1.0 + 0x1p-46;

// Ranges are cut into blocks whose offsets fit an int, which converts to
// double in vector registers.
constexpr uint32_t BlockBytes = 1u << 30;

// Bytes p[0..count) lie at j = first + direction * k for k = 0..count - 1.
// Processors with AVX2 take four doubles a step; the arithmetic is the same.
__attribute__((target_clones("avx2", "default")))
void FadeBlock(uint8_t* p, uint32_t count, double first, double direction, double perByte) {
    const int32_t blockCount = static_cast<int32_t>(count);
    for (int32_t k = 0; k < blockCount; ++k) {
        const int32_t c = p[k];
        const int32_t upper = c >> 7;                  // 1 for the upper half-wave
        const int32_t amplitude = c ^ (0x7F + upper);  // c - 128 above, 127 - c below
        const double j = first + direction * k;
        const int32_t change = static_cast<int32_t>(amplitude * j * perByte);
        p[k] = static_cast<uint8_t>(c + change - 2 * upper * change);   // towards the midpoint
    }
}

// direction +1: j runs 0..n-1 (fade out); -1: j runs n..1 (fade in).
void Fade(Sound& sound, uint32_t start, uint32_t end, double direction) {
    if (end <= start) return;
    const uint32_t n = end - start;
    const double perByte = QuotientBias / n;
    const double j0 = direction > 0 ? 0.0 : n;
    end = EndInBuffer(sound, end);
    for (uint32_t at = start; at < end;) {
        const uint32_t count = std::min(BlockBytes, end - at);
        FadeBlock(sound.bytes + at, count, j0 + direction * (at - start), direction, perByte);
        at += count;
    }
}

}  // namespace

void FadeIn(Sound& sound, uint32_t start, uint32_t end) { Fade(sound, start, end, -1.0); }
void FadeOut(Sound& sound, uint32_t start, uint32_t end) { Fade(sound, start, end, +1.0); }

}  // namespace effect
