#include "effects/half_wave.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "effects/byte_map.h"
#include "effects/sign_bits.h"

// The walk looks at 64 bytes at a time: their sign bits, packed into one
// word, give the zero crossings as set bits. A short half-wave is not
// rewritten at once: it sets how often the rule applies to its bytes (0 or
// 1, and 2 for a byte before a passing half-wave that passed itself), and a
// chunk of bytes is then rewritten in one loop the compiler vectorises. This
// spares the branches of many short half-waves (noise has one every two
// bytes). Long half-waves are rewritten directly.

namespace effect {
namespace {

constexpr uint32_t MarkBytes = 16;                        // counts one store covers
constexpr uint32_t ChunkBytes = 1u << 15;                 // counts kept before they are applied

// The first offset after i and before end whose byte lies on the other side
// of byte i; end when there is none.
uint32_t NextCrossing(const uint8_t* x, uint32_t i, uint32_t end)
{
    const bool high = IsUpperHalf(x[i]);
    uint32_t p = i + 1;
    while (p < end && IsUpperHalf(x[p]) == high) ++p;
    return p;
}

bool Passes(const HalfWaveFilter& filter, uint32_t length)
{
    const int64_t threshold = filter.threshold;
    return filter.test == LengthTest::AtLeast ? length >= threshold : length <= threshold;
}

// One application of the rule to the byte c. 16-bit arithmetic without
// branches, so that the loops below vectorise: the amplitude is at most 127
// and per256 at most 256.
inline int16_t ApplyOnce(int16_t c, int16_t direction, int16_t per256)
{
    const int16_t upper = c >> 7;
    const int16_t side = 2 * upper - 1;                          // 1 from 128 up, -1 below
    const int16_t amplitude = side * (c - 128) - (1 - upper);    // c - 128 or 127 - c
    const int16_t change = static_cast<int16_t>(amplitude * per256) >> 8;
    return std::min<int16_t>(std::max<int16_t>(c + direction * side * change, 0), 255);
}

// Applies the rule count[k] times (0, 1 or 2) to byte k of the n from x.
void ApplyCounts(uint8_t* __restrict x, const uint8_t* __restrict count, uint32_t n, const AmplitudeRule& rule)
{
    const int16_t direction = static_cast<int16_t>(rule.scale);
    const int16_t per256 = static_cast<int16_t>(rule.per256);
    for (uint32_t k = 0; k < n; ++k) {
        const int16_t c = x[k];
        const int16_t once = ApplyOnce(c, direction, per256);
        const int16_t twice = ApplyOnce(once, direction, per256);
        const int16_t times = count[k];
        x[k] = static_cast<uint8_t>(c + (times >= 1) * (once - c) + (times >= 2) * (twice - once));
    }
}

void ApplyOnce(uint8_t* x, uint32_t n, const AmplitudeRule& rule)
{
    const int16_t direction = static_cast<int16_t>(rule.scale);
    const int16_t per256 = static_cast<int16_t>(rule.per256);
    for (uint32_t k = 0; k < n; ++k) x[k] = static_cast<uint8_t>(ApplyOnce(x[k], direction, per256));
}

// The bytes from base on with their pending application counts (0, 1 or 2).
class Counts {
public:
    Counts(Sound& sound, const AmplitudeRule& rule, uint32_t base) : x_(sound.bytes), rule_(rule), base_(base) {}

    // Half-wave [b, e) passed or not: its bytes and the one before it get
    // one more application.
    void Mark(uint32_t b, uint32_t e, bool pass)
    {
        if (e - b >= MarkBytes) return MarkLong(b, e, pass);
        if (e - base_ > ChunkBytes - MarkBytes) Flush(b - 1);
        count_[b - 1 - base_] += pass;
        // The count of every byte of [b, e) is pass; the store runs on
        // past e, and the next half-wave's store overwrites that part.
        std::memset(count_ + (b - base_), pass, MarkBytes);
    }

    // Rewrites every byte from base up to upto, which keeps its count.
    void Flush(uint32_t upto)
    {
        const uint32_t n = upto - base_;
        ApplyCounts(x_ + base_, count_, n, rule_);
        count_[0] = count_[n];
        base_ = upto;
    }

private:
    // A long half-wave is rewritten at once; the counts go on after it.
    void MarkLong(uint32_t b, uint32_t e, bool pass)
    {
        count_[b - 1 - base_] += pass;
        Flush(b);
        if (pass) ApplyOnce(x_ + b, e - b, rule_);
        count_[0] = 0;
        base_ = e - 1;
    }

    uint8_t* x_;
    AmplitudeRule rule_;
    uint32_t base_;
    alignas(8) uint8_t count_[ChunkBytes + MarkBytes] = {};
};

}  // namespace

void FilterHalfWaves(Sound& sound, uint32_t start, uint32_t end, const HalfWaveFilter& filter)
{
    end = EndInBuffer(sound, end);
    if (start >= end) return;
    const uint8_t* x = sound.bytes;
    const uint32_t first = NextCrossing(x, start, end);
    if (first >= end) return;
    Counts counts(sound, filter.rule, first - 1);
    uint32_t b = first;
    uint64_t previousSign = IsUpperHalf(x[first - 1]);
    for (uint32_t p = first; p < end; p += BlockBytes) {
        const uint32_t n = std::min(BlockBytes, end - p);
        const uint64_t signs = n == BlockBytes ? PackSignBits(x + p) : PackSignBits(x + p, n);
        uint64_t crossings = signs ^ ((signs << 1) | previousSign);
        if (n < BlockBytes) crossings &= (uint64_t{1} << n) - 1;
        if (p == first) crossings &= ~uint64_t{1};
        previousSign = signs >> 63;
        for (; crossings != 0; crossings &= crossings - 1) {
            const uint32_t e = p + static_cast<uint32_t>(std::countr_zero(crossings));
            counts.Mark(b, e, Passes(filter, e - b));
            b = e;
        }
    }
    counts.Mark(b, end, Passes(filter, end - b));
    counts.Flush(end);
}

}  // namespace effect
