#include "effects/half_wave.h"

#include <bit>
#include <cstring>

namespace effect {
namespace {

static_assert(std::endian::native == std::endian::little, "the crossing scan reads bytes as words");

constexpr uint64_t SignBits = 0x8080808080808080ull;

// The first offset after i and before end whose byte lies on the other side
// of byte i; end when there is none. Eight bytes at a time.
uint32_t NextCrossing(const uint8_t* x, uint32_t i, uint32_t end)
{
    const bool high = IsUpperHalf(x[i]);
    const uint64_t side = high ? SignBits : 0;
    uint32_t p = i + 1;
    for (; end - p >= 8; p += 8) {
        uint64_t word;
        std::memcpy(&word, x + p, sizeof word);
        const uint64_t other = (word & SignBits) ^ side;
        if (other != 0) return p + static_cast<uint32_t>(std::countr_zero(other)) / 8;
    }
    while (p < end && IsUpperHalf(x[p]) == high) ++p;
    return p;
}

bool Passes(const HalfWaveFilter& filter, uint32_t length)
{
    const int64_t threshold = filter.threshold;
    return filter.test == LengthTest::AtLeast ? length >= threshold : length <= threshold;
}

}  // namespace

void FilterHalfWaves(Sound& sound, uint32_t start, uint32_t end, const HalfWaveFilter& filter)
{
    end = EndInBuffer(sound, end);
    if (start >= end) return;
    uint8_t* x = sound.bytes;
    for (uint32_t first = NextCrossing(x, start, end); first < end;) {
        const uint32_t next = NextCrossing(x, first, end);
        if (Passes(filter, next - first)) {
            for (uint32_t j = first - 1; j < next; ++j) x[j] = filter.table[x[j]];
        }
        first = next;
    }
}

}  // namespace effect
