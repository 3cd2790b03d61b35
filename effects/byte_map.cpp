#include "effects/byte_map.h"

#include <cstring>
#include <vector>

namespace effect {
namespace {

// Ranges this long are mapped two bytes a lookup: the table of all byte pairs
// (128 KiB) is built in a fraction of the time it saves.
constexpr uint32_t PairRangeBytes = 1u << 20;

void MapSingles(uint8_t* p, uint32_t count, const ByteTable& table) {
    for (uint32_t i = 0; i < count; ++i) p[i] = table[p[i]];
}

// Each 16-bit word maps through the table of pairs; the pair table holds the
// byte table's results in memory order, so the byte order of the host does
// not matter.
void MapPairs(uint8_t* p, uint32_t count, const ByteTable& table) {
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

}  // namespace

void MapBytes(Sound& sound, uint32_t start, uint32_t end, const ByteTable& table) {
    end = EndInBuffer(sound, end);
    if (end <= start) return;
    const uint32_t count = end - start;
    if (count >= PairRangeBytes) {
        MapPairs(sound.bytes + start, count, table);
    } else {
        MapSingles(sound.bytes + start, count, table);
    }
}

}  // namespace effect
