#include "effects/byte_map.h"

#include <cstring>
#include <vector>

#include "effects/byte_permute.h"

namespace effect {
namespace {

// Ranges this long are mapped two bytes a lookup where the processor has no
// byte permutes: the table of all byte pairs (128 KiB) is built in a fraction
// of the time it saves.
constexpr uint32_t PairRangeBytes = 1u << 20;

void MapSingles(uint8_t* p, uint32_t count, const ByteTable& table)
{
    for (uint32_t i = 0; i < count; ++i) p[i] = table[p[i]];
}

// Each 16-bit word maps through the table of pairs; the pair table holds the
// byte table's results in memory order, so the byte order of the host does
// not matter.
void MapPairs(uint8_t* p, uint32_t count, const ByteTable& table)
{
    std::vector<uint16_t> pairs(65536);
    for (uint32_t w = 0; w < 65536; ++w) {
        uint8_t in[2], out[2];
        const uint16_t word = static_cast<uint16_t>(w);
        std::memcpy(in, &word, 2);
        out[0] = table[in[0]];
        out[1] = table[in[1]];
        std::memcpy(&pairs[w], out, 2);
    }
    const uint32_t words = count / 2;
    for (uint32_t i = 0; i < words; ++i) {
        uint16_t word;
        std::memcpy(&word, p + 2 * i, 2);
        word = pairs[word];
        std::memcpy(p + 2 * i, &word, 2);
    }
    MapSingles(p + 2 * words, count - 2 * words, table);
}

#if defined(__x86_64__)
// Returns how many bytes it mapped (whole steps of 64); the rest is left to
// the caller.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) uint32_t MapPermuted(uint8_t* p, uint32_t count,
                                                                            const ByteTable& table)
{
    const PermutedTable permuted = LoadPermuted(table);
    uint32_t i = 0;
    for (; count - i >= 64; i += 64) _mm512_storeu_si512(p + i, LookUp(permuted, _mm512_loadu_si512(p + i)));
    return i;
}
#endif

}  // namespace

#if defined(__x86_64__)
bool HasBytePermutes()
{
    static const bool has = __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw");
    return has;
}
#endif

void MapBytes(Sound& sound, uint32_t start, uint32_t end, const ByteTable& table)
{
    end = EndInBuffer(sound, end);
    if (end <= start) return;
    uint8_t* p = sound.bytes + start;
    const uint32_t count = end - start;
#if defined(__x86_64__)
    if (HasBytePermutes()) {
        const uint32_t mapped = MapPermuted(p, count, table);
        return MapSingles(p + mapped, count - mapped, table);
    }
#endif
    if (count >= PairRangeBytes) {
        MapPairs(p, count, table);
    } else {
        MapSingles(p, count, table);
    }
}

}  // namespace effect
