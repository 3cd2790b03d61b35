// The mixing pass of the delay effects: for i from hi down to lo,
//   x[i + d] = clip((delayedWeight * x[i] + targetWeight * x[i + d]) div divisor - offset)
// with the result clipped to 0..255. Running downwards, each step reads only
// bytes no step has written yet, so the pass equals one over the old bytes.
#pragma once

#include <algorithm>
#include <cstdint>

namespace effect {

struct DelayMix {
    int16_t delayedWeight;   // the byte d places below the target
    int16_t targetWeight;    // the byte already at the target
    int16_t divisor;
    int16_t offset;
};

namespace detail {

inline uint8_t Mixed(const DelayMix& m, int16_t delayed, int16_t target) {
    const int16_t v = static_cast<int16_t>(m.delayedWeight * delayed + m.targetWeight * target);
    const int16_t q = static_cast<int16_t>(v / m.divisor - m.offset);
    return static_cast<uint8_t>(std::clamp<int16_t>(q, 0, 255));
}

// count bytes at most d apart from their targets: reads and writes are
// disjoint, so the loop runs upwards in vector registers.
template <DelayMix M>
void MixBlock(const uint8_t* __restrict delayed, uint8_t* __restrict target, uint32_t count) {
    for (uint32_t k = 0; k < count; ++k) target[k] = Mixed(M, delayed[k], target[k]);
}

// d = 0: every byte mixed with itself.
template <DelayMix M>
void MixInPlace(uint8_t* x, uint32_t count) {
    for (uint32_t k = 0; k < count; ++k) x[k] = Mixed(M, x[k], x[k]);
}

}  // namespace detail

// One pass over i = hi, hi - 1, ..., lo (nothing when hi < lo). Blocks of at
// most d bytes, taken from the top down, keep the downward order's result.
template <DelayMix M>
void MixDelayed(uint8_t* x, uint32_t lo, uint32_t hi, uint32_t d) {
    if (hi < lo) return;
    if (d == 0) return detail::MixInPlace<M>(x + lo, hi - lo + 1);
    uint64_t top = uint64_t{hi} + 1;   // one past the highest i not yet mixed
    while (top > lo) {
        const uint64_t bottom = std::max<uint64_t>(lo, top > d ? top - d : 0);
        detail::MixBlock<M>(x + bottom, x + bottom + d, static_cast<uint32_t>(top - bottom));
        top = bottom;
    }
}

// The delayed copy fits when its last target end + d lies below the capacity.
inline bool DelayFits(uint32_t capacity, uint32_t end, uint32_t d) { return uint64_t{end} + d < capacity; }

}  // namespace effect
