#include "effects/half_wave.h"

#include <algorithm>
#include <cstring>

#include "effects/byte_map.h"
#include "effects/byte_permute.h"
#include "effects/channels.h"
#include "effects/sign_bits.h"

// The walk goes over the bytes 64 at a time, with every half-wave handled at
// once as bits of a word (bit k: byte base + k of the block):
// - the sign bits give the starts of the half-waves (a byte on the other
//   side from the one before it);
// - a start passes the test by whether another start (or the range end)
//   lies within the threshold after it, looked up in this block and the next;
// - a passing half-wave's bytes follow from its start by a carry: adding 1
//   after the start runs through the bytes up to the next start;
// - the byte before a passing start gets one application more.
// The rule is then applied 0, 1 or 2 times a byte: on processors with
// AVX-512 byte permutes a block at a time, looked up in tables of the rule
// applied once and twice and chosen by the bits; elsewhere by counts a byte,
// in one loop the compiler vectorises. Noise has a half-wave every two
// bytes; none of this branches on them.

namespace effect {
namespace {

using Window = unsigned __int128;  // two blocks of bits

constexpr uint32_t MaxThreshold = BlockBytes;
constexpr uint32_t ChunkBlocks = 64;      // blocks whose counts are applied together
constexpr uint32_t PrefetchBytes = 4096;  // how far ahead the bytes are asked for

// One application of the rule to the byte c. 16-bit arithmetic without
// branches or multiplications by a sign, so that the loops below vectorise:
// the amplitude is at most 127 and per256 at most 256. softerMask is -1 for
// Softer, 0 for Louder.
inline int16_t ApplyOnce(int16_t c, int16_t softerMask, int16_t per256)
{
    const int16_t lowerMask = static_cast<int16_t>((c >> 7) - 1);           // -1 below 128, 0 from 128 up
    const int16_t amplitude = static_cast<int16_t>((c - 128) ^ lowerMask);  // c - 128 or 127 - c
    const int16_t change = static_cast<int16_t>(amplitude * per256) >> 8;
    const int16_t negate = lowerMask ^ softerMask;  // towards the midpoint or away
    return std::min<int16_t>(std::max<int16_t>(c + ((change ^ negate) - negate), 0), 255);
}

// Applies the rule count[k] times (0, 1 or 2) to byte k of the n from x.
// Processors with AVX2 take 32 bytes a step.
__attribute__((target_clones("avx2", "default"))) void ApplyCounts(uint8_t* __restrict x,
                                                                   const uint8_t* __restrict count, uint32_t n,
                                                                   const AmplitudeRule& rule)
{
    const int16_t softerMask = rule.scale == Scale::Softer ? -1 : 0;
    const int16_t per256 = static_cast<int16_t>(rule.per256);
    for (uint32_t k = 0; k < n; ++k) {
        const int16_t c = x[k];
        const int16_t once = ApplyOnce(c, softerMask, per256);
        const int16_t twice = ApplyOnce(once, softerMask, per256);
        const int16_t times = count[k];
        x[k] = static_cast<uint8_t>(c + (times >= 1) * (once - c) + (times >= 2) * (twice - once));
    }
}

// The first offset after i and before end whose byte lies on the other side
// of byte i; end when there is none.
uint32_t NextCrossing(const uint8_t* x, uint32_t i, uint32_t end)
{
    const bool high = IsUpperHalf(x[i]);
    uint32_t p = i + 1;
    while (p < end && IsUpperHalf(x[p]) == high) ++p;
    return p;
}

// Bit k set where any of the bits k + 1 .. k + reach of w is set.
[[gnu::always_inline]] inline Window AnyAhead(Window w, uint32_t reach)
{
    Window ahead = w >> 1;
    for (uint32_t covered = 1; covered < reach;) {
        const uint32_t step = std::min(covered, reach - covered);
        ahead |= ahead >> step;
        covered += step;
    }
    return ahead;
}

// Bit k set when bit 7 of byte k of the n (at most 64) from x is set; the
// bits from n on are 0.
struct PackedSigns {
    static uint64_t Of(const uint8_t* x, uint32_t n) { return n == BlockBytes ? PackSignBits(x) : PackSignBits(x, n); }
};

struct Block {
    uint64_t starts;  // half-waves starting here
    uint64_t limits;  // the same and the range end: where half-waves stop
};

// The starts of the half-waves block by block, from base on.
template <class Signs>
class Starts {
public:
    // The byte at base is taken as no start.
    Starts(const uint8_t* x, uint32_t base, uint32_t end)
        : x_(x),
          end_(end),
          next_(base),
          previousSign_(IsUpperHalf(x[base]))
    {
    }

    [[gnu::always_inline]] Block Next()
    {
        const uint64_t at = next_;
        next_ += BlockBytes;
        const uint64_t endBit = end_ >= at && end_ - at < BlockBytes ? uint64_t{1} << (end_ - at) : 0;
        if (at >= end_) return {0, endBit};
        const auto base = static_cast<uint32_t>(at);
        const uint32_t n = std::min(BlockBytes, end_ - base);
        // The walk does too much for each block for the processor to read
        // ahead on its own far enough.
        if (end_ - base > PrefetchBytes) __builtin_prefetch(x_ + base + PrefetchBytes);
        const uint64_t signs = Signs::Of(x_ + base, n);
        uint64_t starts = signs ^ ((signs << 1) | previousSign_);
        if (n < BlockBytes) starts &= (uint64_t{1} << n) - 1;
        previousSign_ = signs >> 63;
        return {starts, starts | endBit};
    }

private:
    const uint8_t* x_;
    uint32_t end_;
    uint64_t next_;  // wider than an offset: the look-ahead runs past the end
    uint64_t previousSign_;
};

// The starts of `block` whose half-wave passes the test; `after` is the next block.
[[gnu::always_inline]] inline uint64_t PassingStarts(const Block& block, const Block& after,
                                                     const HalfWaveFilter& filter, uint32_t threshold)
{
    const Window limits = Window{block.limits} | Window{after.limits} << 64;
    if (filter.test == LengthTest::AtLeast) {
        if (threshold <= 1) return block.starts;
        return block.starts & ~static_cast<uint64_t>(AnyAhead(limits, threshold - 1));
    }
    if (threshold == 0) return 0;
    return block.starts & static_cast<uint64_t>(AnyAhead(limits, threshold));
}

// A byte per bit of the byte b: 1 where the bit is set.
constexpr uint64_t SpreadBits(uint32_t b)
{
    uint64_t bytes = 0;
    for (int i = 0; i < 8; ++i) bytes |= uint64_t{(b >> i) & 1} << (8 * i);
    return bytes;
}

struct SpreadTable {
    uint64_t bytes[256];
    constexpr SpreadTable()
        : bytes()
    {
        for (uint32_t b = 0; b < 256; ++b) bytes[b] = SpreadBits(b);
    }
};
constexpr SpreadTable Spread;

// Writes the 64 counts of a block: once for the bytes of passing
// half-waves, once more for the byte before a passing start.
void WriteCounts(uint8_t* count, uint64_t inPassing, uint64_t beforePassing)
{
    for (int i = 0; i < 8; ++i) {
        const uint64_t word
            = Spread.bytes[(inPassing >> (8 * i)) & 0xFF] + Spread.bytes[(beforePassing >> (8 * i)) & 0xFF];
        std::memcpy(count + 8 * i, &word, sizeof word);
    }
}

// Hands the blocks of [base, end) to apply(at, inPassing, beforePassing) in
// order, block at at: bit k of inPassing is set where byte at + k lies in a
// passing half-wave, of beforePassing where it lies just before one. Each
// block's bytes are read before apply sees the block, so apply may change
// them.
template <class Signs, class Apply>
[[gnu::always_inline]] inline void WalkBlocks(const uint8_t* x, uint32_t base, uint32_t end,
                                              const HalfWaveFilter& filter, uint32_t threshold, Apply& apply)
{
    Starts<Signs> starts(x, base, end);
    Block now = starts.Next(), after = starts.Next(), later = starts.Next();
    uint64_t passing = PassingStarts(now, after, filter, threshold);
    uint64_t carry = 0, passingBefore = 0;
    for (uint64_t at = base; at < end; at += BlockBytes) {
        const uint64_t passingNext = PassingStarts(after, later, filter, threshold);
        // Through the bytes after each passing start up to the next start.
        const uint64_t body = ~now.starts;
        const uint64_t addend = (passing << 1) | (passingBefore >> 63);
        uint64_t sum;
        const bool carried = __builtin_add_overflow(body, addend, &sum);
        const bool carriedIn = __builtin_add_overflow(sum, carry, &sum);
        carry = carried || carriedIn;
        apply(at, passing | (body & ~sum), (passing >> 1) | (passingNext << 63));
        passingBefore = passing;
        passing = passingNext;
        now = after;
        after = later;
        later = starts.Next();
    }
}

// Gathers the counts of ChunkBlocks blocks and applies them together.
class CountedBlocks {
public:
    CountedBlocks(uint8_t* x, uint32_t base, uint32_t end, const AmplitudeRule& rule)
        : x_(x),
          end_(end),
          chunk_(base),
          rule_(rule)
    {
    }

    void operator()(uint64_t at, uint64_t inPassing, uint64_t beforePassing)
    {
        WriteCounts(count_ + (at - chunk_), inPassing, beforePassing);
        if (at + BlockBytes - chunk_ == sizeof count_ || at + BlockBytes >= end_) {
            ApplyCounts(x_ + chunk_, count_, static_cast<uint32_t>(std::min<uint64_t>(sizeof count_, end_ - chunk_)),
                        rule_);
            chunk_ += sizeof count_;
        }
    }

private:
    uint8_t* x_;
    uint64_t end_;
    uint64_t chunk_;  // the offset of count_[0]
    AmplitudeRule rule_;
    alignas(8) uint8_t count_[ChunkBlocks * BlockBytes];
};

void FilterByCounts(uint8_t* x, uint32_t base, uint32_t end, const HalfWaveFilter& filter, uint32_t threshold)
{
    CountedBlocks apply(x, base, end, filter.rule);
    WalkBlocks<PackedSigns>(x, base, end, filter, threshold, apply);
}

#if defined(__x86_64__)
// The mask of the first n (at most 64) bytes of a block.
inline uint64_t FirstBytes(uint64_t n) { return n >= BlockBytes ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }

// The sign bits through the mask of the bytes' top bits.
struct MaskedSigns {
    [[gnu::target("avx512f,avx512bw,avx512vbmi")]] static uint64_t Of(const uint8_t* x, uint32_t n)
    {
        return _mm512_movepi8_mask(_mm512_maskz_loadu_epi8(FirstBytes(n), x));
    }
};

// Applies the rule to a block at once: every byte looked up in the tables of
// the rule applied once and twice, kept where its bits say so.
struct PermutedBlocks {
    uint8_t* x;
    uint64_t end;
    PermutedTable once, twice;

    [[gnu::target("avx512f,avx512bw,avx512vbmi")]] void operator()(uint64_t at, uint64_t inPassing,
                                                                   uint64_t beforePassing) const
    {
        const __mmask64 inRange = FirstBytes(end - at);
        const __m512i c = _mm512_maskz_loadu_epi8(inRange, x + at);
        const __m512i atLeastOnce = _mm512_mask_blend_epi8(inPassing | beforePassing, c, LookUp(once, c));
        const __m512i result = _mm512_mask_blend_epi8(inPassing & beforePassing, atLeastOnce, LookUp(twice, c));
        _mm512_mask_storeu_epi8(x + at, inRange, result);
    }
};

[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void FilterPermuted(uint8_t* x, uint32_t base, uint32_t end,
                                                                   const HalfWaveFilter& filter, uint32_t threshold)
{
    const int16_t softerMask = filter.rule.scale == Scale::Softer ? -1 : 0;
    const auto per256 = static_cast<int16_t>(filter.rule.per256);
    ByteTable once, twice;
    for (uint32_t c = 0; c < 256; ++c) {
        const int16_t one = ApplyOnce(static_cast<int16_t>(c), softerMask, per256);
        once[c] = static_cast<uint8_t>(one);
        twice[c] = static_cast<uint8_t>(ApplyOnce(one, softerMask, per256));
    }
    PermutedBlocks apply{x, end, LoadPermuted(once), LoadPermuted(twice)};
    WalkBlocks<MaskedSigns>(x, base, end, filter, threshold, apply);
}
#endif

}  // namespace

void FilterHalfWaves(Sound& sound, uint32_t start, uint32_t end, const HalfWaveFilter& filter)
{
    if (sound.stereo) {
        return EachChannel(sound, start, end, [&filter](Sound& channel, uint32_t from, uint32_t to) {
            FilterHalfWaves(channel, from, to, filter);
        });
    }
    end = EndInBuffer(sound, end);
    if (start >= end) return;
    uint8_t* x = sound.bytes;
    const uint32_t first = NextCrossing(x, start, end);
    if (first >= end) return;
    const auto threshold = static_cast<uint32_t>(std::clamp<int16_t>(filter.threshold, 0, MaxThreshold));
    // Block 0 starts with the byte before the first half-wave; it is no start.
    const uint32_t base = first - 1;
#if defined(__x86_64__)
    if (HasBytePermutes()) return FilterPermuted(x, base, end, filter, threshold);
#endif
    FilterByCounts(x, base, end, filter, threshold);
}

}  // namespace effect
