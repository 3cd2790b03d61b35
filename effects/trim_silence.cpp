#include "effects/trim_silence.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "effects/sign_bits.h"

namespace effect {
namespace {

constexpr uint32_t MinQuietRun = 392;      // shorter quiet stretches stay
constexpr uint32_t MaxFill = 32768;        // the fill counter is a signed 16-bit number
constexpr uint8_t Silence = 127;

// Quiet bytes: quietLow <= c <= quietLow + band.
struct QuietBand {
    uint8_t quietLow;
    uint8_t band;
};

// Bit k set when byte k of the n <= 64 from x is loud. The test is one
// unsigned comparison a byte, which the compiler vectorises.
uint64_t LoudBits(const uint8_t* x, uint32_t n, QuietBand quiet)
{
    uint8_t flags[BlockBytes] = {};
    for (uint32_t k = 0; k < n; ++k) flags[k] = static_cast<uint8_t>(x[k] - quiet.quietLow) > quiet.band ? 0x80 : 0;
    return PackSignBits(flags);
}

}  // namespace

// Loud bytes lie less than 64 apart within a block of 64, so only the first
// loud byte of a block can end a quiet stretch long enough to silence.
void TrimSilence(Sound& sound, uint32_t start, uint32_t end, int16_t varia)
{
    const uint64_t widened = end - start < MinQuietRun ? uint64_t{start} + WidenedRange : end;
    end = static_cast<uint32_t>(std::min<uint64_t>(widened, sound.capacity));
    if (varia < 0 || varia >= 128) return;   // no quiet byte, or no loud one: nothing to silence
    const QuietBand quiet{static_cast<uint8_t>(128 - varia), static_cast<uint8_t>(2 * varia)};
    uint8_t* x = sound.bytes;
    uint32_t fillFrom = start;    // the loud byte before the quiet stretch, silenced with it
    uint32_t quietFrom = start;   // the first byte of the quiet stretch
    for (uint64_t block = start; block < end; block += BlockBytes) {
        const auto p = static_cast<uint32_t>(block);
        const uint32_t n = std::min(BlockBytes, end - p);
        const uint64_t loud = n == BlockBytes ? LoudBits(x + p, BlockBytes, quiet) : LoudBits(x + p, n, quiet);
        if (loud == 0) continue;
        const uint32_t firstLoud = p + static_cast<uint32_t>(std::countr_zero(loud));
        if (firstLoud - quietFrom >= MinQuietRun) {
            std::memset(x + fillFrom, Silence, std::min(firstLoud - fillFrom, MaxFill));
        }
        fillFrom = p + 63 - static_cast<uint32_t>(std::countl_zero(loud));
        quietFrom = fillFrom + 1;
    }
}

}  // namespace effect
