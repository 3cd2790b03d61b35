// The mixing pass of the delay effects: for i from hi down to lo,
//   x[i + d] = clip((delayedWeight * x[i] + targetWeight * x[i + d]) div divisor - offset)
// with the result clipped to 0..255. Running downwards, each step reads only
// bytes no step has written yet, so the pass equals one over the old bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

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

constexpr uint32_t ChunkBytes = 64;

// Every step reads only bytes no step has written yet, so the targets may go
// in any order as long as no byte is written before it has been read. The
// chunks of ChunkBytes targets go from the top down; a chunk reads its
// targets and the bytes d below them, at most ChunkBytes - 1 above its
// lowest target, all before it writes, so the chunk's loop runs in vector
// registers whatever d is.
template <DelayMix M>
[[gnu::always_inline]] inline void MixChunkLoop(uint8_t* x, uint64_t top, uint64_t chunks, uint32_t d)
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

// The loop compiled for processors with AVX-512 (x86-64-v4), with AVX2 and
// for any; MixChunks takes the widest the processor has, chosen at its first
// call.
template <DelayMix M>
[[gnu::target("arch=x86-64-v4")]] void MixChunksV4(uint8_t* x, uint64_t top, uint64_t chunks, uint32_t d)
{
    MixChunkLoop<M>(x, top, chunks, d);
}

template <DelayMix M>
[[gnu::target("avx2")]] void MixChunksAvx2(uint8_t* x, uint64_t top, uint64_t chunks, uint32_t d)
{
    MixChunkLoop<M>(x, top, chunks, d);
}

template <DelayMix M>
void MixChunksAny(uint8_t* x, uint64_t top, uint64_t chunks, uint32_t d)
{
    MixChunkLoop<M>(x, top, chunks, d);
}

using MixChunksPass = void (*)(uint8_t* x, uint64_t top, uint64_t chunks, uint32_t d);

template <DelayMix M>
MixChunksPass WidestMixChunks()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
        && __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("avx512dq")
        && __builtin_cpu_supports("avx512vl"))
        return MixChunksV4<M>;
    if (__builtin_cpu_supports("avx2")) return MixChunksAvx2<M>;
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
