// Lookups of 64 bytes a step in a table of 256 through the AVX-512 byte
// permutes (VBMI): the table lies in four registers, one permute picks from
// its lower half, one from its upper half, and bit 7 of each byte chooses
// between the two. Callers compile their loops for these processors with
// the same target and check HasBytePermutes() before they run them.
#pragma once

#if defined(__x86_64__)
#include <immintrin.h>

#include "effects/byte_map.h"

namespace effect {

// True where the processor has the byte permutes.
bool HasBytePermutes();

struct PermutedTable {
    __m512i lower0, lower1, upper0, upper1;
};

[[gnu::target("avx512f,avx512bw,avx512vbmi"), gnu::always_inline]] inline PermutedTable LoadPermuted(
    const ByteTable& table)
{
    return {_mm512_loadu_si512(table.data()), _mm512_loadu_si512(table.data() + 64),
            _mm512_loadu_si512(table.data() + 128), _mm512_loadu_si512(table.data() + 192)};
}

// The table entry of each of the 64 bytes.
[[gnu::target("avx512f,avx512bw,avx512vbmi"), gnu::always_inline]] inline __m512i LookUp(const PermutedTable& t,
                                                                                         __m512i bytes)
{
    const __m512i lower = _mm512_permutex2var_epi8(t.lower0, bytes, t.lower1);
    const __m512i upper = _mm512_permutex2var_epi8(t.upper0, bytes, t.upper1);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(bytes), lower, upper);
}

}  // namespace effect
#endif
