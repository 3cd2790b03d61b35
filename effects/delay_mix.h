// The mixing pass of the delay effects: for i from hi down to lo,
//   x[i + d] = clip((delayedWeight * x[i] + targetWeight * x[i + d]) div divisor - offset)
// with the result clipped to 0..255. Running downwards, each step reads only
// bytes no step has written yet, so the pass equals one over the old bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace effect {

struct DelayMix {
    int16_t delayedWeight;  // the byte d places below the target
    int16_t targetWeight;   // the byte already at the target
    int16_t divisor;
    int16_t offset;
};

namespace detail {

inline uint8_t Mixed(const DelayMix& m, int16_t delayed, int16_t target)
{
    const int16_t v = static_cast<int16_t>(m.delayedWeight * delayed + m.targetWeight * target);
    const int16_t q = static_cast<int16_t>(v / m.divisor - m.offset);
    return static_cast<uint8_t>(std::clamp<int16_t>(q, 0, 255));
}

// Every step reads only bytes no step has written yet, so the targets may go
// in any order as long as no byte is written before it has been read. The
// chunks of ChunkBytes targets go from the top down; a chunk reads its
// targets and the bytes d below them, at most ChunkBytes - 1 above its
// lowest target, all before it writes, so the chunk's loop runs in vector
// registers whatever d is.
constexpr uint32_t ChunkBytes = 64;

// The vector loops ask for the bytes this far below the ones they read: a
// first pass finds them in memory, and the processor does not look that far
// ahead on its own while it mixes. An address, never dereferenced, so that
// one below the buffer is harmless.
constexpr uintptr_t PrefetchBytes = 2048;
inline void PrefetchBelow(const uint8_t* p)
{
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(p) - PrefetchBytes));
}

// The loop for any processor, written for the vectoriser.
template <DelayMix M>
void MixChunksAny(uint8_t* x, uint64_t top, uint64_t chunks, uint32_t d)
{
    for (uint64_t c = 0; c < chunks; ++c) {
        top -= ChunkBytes;
        uint8_t* target = x + top;
        const uint8_t* delayed = target - d;
        uint8_t mixed[ChunkBytes];
        for (uint32_t k = 0; k < ChunkBytes; ++k) mixed[k] = Mixed(M, delayed[k], target[k]);
        std::memcpy(target, mixed, ChunkBytes);
    }
}

#if defined(__x86_64__)
// The mix in 16-bit lanes for the vector loops: each delayed byte paired
// with its target byte and multiplied by the weights in one step, the
// quotient taken by a multiplication by the divisor's reciprocal (exact for
// every sum of weighted bytes), the offset taken off with the floor at 0 and
// the words packed back into bytes with the ceiling at 255. Fails to compile
// for a mix these steps cannot take exactly.
struct VectorMix {
    uint16_t weights;     // the delayed weight in the low byte, the target weight in the high one
    uint16_t reciprocal;  // (v * reciprocal) >> 16 equals v div divisor for every weighted sum v
    uint16_t offset;

    // Evaluated where a constant is needed (constexpr rather than consteval:
    // clang 14 takes no template parameter object in an immediate call).
    static constexpr VectorMix Make(DelayMix m)
    {
        if (m.delayedWeight < 0 || m.targetWeight < 0 || m.delayedWeight + m.targetWeight > 127 || m.divisor <= 0
            || m.offset < 0)
            throw "no vector mix";
        const uint32_t reciprocal = (65536 + m.divisor - 1) / m.divisor;
        if (reciprocal > 65535) throw "no 16-bit reciprocal";
        for (uint32_t v = 0; v <= 255u * (m.delayedWeight + m.targetWeight); ++v) {
            if ((v * reciprocal) >> 16 != v / m.divisor) throw "reciprocal not exact";
        }
        return {static_cast<uint16_t>(m.delayedWeight | m.targetWeight << 8), static_cast<uint16_t>(reciprocal),
                static_cast<uint16_t>(m.offset)};
    }
};

// The loop for processors with AVX-512 (x86-64-v4), 64 targets a step.
template <DelayMix M>
[[gnu::target("arch=x86-64-v4")]] void MixChunksV4(uint8_t* x, uint64_t top, uint64_t chunks, uint32_t d)
{
    static_assert(ChunkBytes == 64);
    constexpr VectorMix V = VectorMix::Make(M);
    const __m512i weights = _mm512_set1_epi16(static_cast<int16_t>(V.weights));
    const __m512i reciprocal = _mm512_set1_epi16(static_cast<int16_t>(V.reciprocal));
    const __m512i offset = _mm512_set1_epi16(static_cast<int16_t>(V.offset));
    for (uint64_t c = 0; c < chunks; ++c) {
        top -= ChunkBytes;
        PrefetchBelow(x + top - d);
        const __m512i target = _mm512_loadu_si512(x + top);
        const __m512i delayed = _mm512_loadu_si512(x + top - d);
        const __m512i low = _mm512_maddubs_epi16(_mm512_unpacklo_epi8(delayed, target), weights);
        const __m512i high = _mm512_maddubs_epi16(_mm512_unpackhi_epi8(delayed, target), weights);
        const __m512i lowMixed = _mm512_subs_epu16(_mm512_mulhi_epu16(low, reciprocal), offset);
        const __m512i highMixed = _mm512_subs_epu16(_mm512_mulhi_epu16(high, reciprocal), offset);
        _mm512_storeu_si512(x + top, _mm512_packus_epi16(lowMixed, highMixed));
    }
}

// The same with AVX2, 64 targets in two steps of 32.
template <DelayMix M>
[[gnu::target("avx2")]] void MixChunksAvx2(uint8_t* x, uint64_t top, uint64_t chunks, uint32_t d)
{
    constexpr VectorMix V = VectorMix::Make(M);
    const __m256i weights = _mm256_set1_epi16(static_cast<int16_t>(V.weights));
    const __m256i reciprocal = _mm256_set1_epi16(static_cast<int16_t>(V.reciprocal));
    const __m256i offset = _mm256_set1_epi16(static_cast<int16_t>(V.offset));
    for (uint64_t c = 0; c < chunks; ++c) {
        top -= ChunkBytes;
        PrefetchBelow(x + top - d);
        // Both halves are read before either is written: the delayed bytes
        // may lie in the chunk.
        __m256i mixed[2];
        for (int h = 0; h < 2; ++h) {
            const uint8_t* at = x + top + 32 * h;
            const __m256i target = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
            const __m256i delayed = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - d));
            const __m256i low = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(delayed, target), weights);
            const __m256i high = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(delayed, target), weights);
            mixed[h] = _mm256_packus_epi16(_mm256_subs_epu16(_mm256_mulhi_epu16(low, reciprocal), offset),
                                           _mm256_subs_epu16(_mm256_mulhi_epu16(high, reciprocal), offset));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(x + top), mixed[0]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(x + top + 32), mixed[1]);
    }
}
#endif

using MixChunksPass = void (*)(uint8_t* x, uint64_t top, uint64_t chunks, uint32_t d);

// The widest loop the processor has; MixChunks asks at its first call.
template <DelayMix M>
MixChunksPass WidestMixChunks()
{
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
        && __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("avx512dq")
        && __builtin_cpu_supports("avx512vl"))
        return MixChunksV4<M>;
    if (__builtin_cpu_supports("avx2")) return MixChunksAvx2<M>;
#endif
    return MixChunksAny<M>;
}

template <DelayMix M>
void MixChunks(uint8_t* x, uint64_t top, uint64_t chunks, uint32_t d)
{
    static const MixChunksPass pass = WidestMixChunks<M>();
    pass(x, top, chunks, d);
}

}  // namespace detail

// One pass over i = hi, hi - 1, ..., lo (nothing when hi < lo): whole chunks
// from the top down, then the few lowest targets one by one.
template <DelayMix M>
void MixDelayed(uint8_t* x, uint32_t lo, uint32_t hi, uint32_t d)
{
    if (hi < lo) return;
    const uint64_t chunks = (uint64_t{hi} - lo + 1) / detail::ChunkBytes;
    detail::MixChunks<M>(x, uint64_t{hi} + 1 + d, chunks, d);
    for (int64_t i = int64_t{hi} - static_cast<int64_t>(chunks * detail::ChunkBytes); i >= int64_t{lo}; --i)
        x[i + d] = detail::Mixed(M, x[i], x[i + d]);
}

// The delayed copy fits when its last target end + d lies below the capacity.
inline bool DelayFits(uint32_t capacity, uint32_t end, uint32_t d) { return uint64_t{end} + d < capacity; }

}  // namespace effect
