#include "effects/trim_silence.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "effects/sign_bits.h"

namespace effect {
namespace {

constexpr uint32_t MinQuietBytes = 392;   // shorter quiet stretches stay
constexpr uint32_t MaxFillBytes = 32768;  // the fill counter is a signed 16-bit number
constexpr uint8_t Silence = 127;

// Quiet bytes: quietLow <= c <= quietLow + band.
struct QuietBand {
    uint8_t quietLow;
    uint8_t band;
};

// Bit k set when frame k of the n <= 64 from x is loud: when any of its
// FrameBytes bytes is. The test is one unsigned comparison a byte, which the
// compiler vectorises.
template <uint32_t FrameBytes>
uint64_t LoudBits(const uint8_t* x, uint32_t n, QuietBand quiet)
{
    uint8_t flags[BlockBytes] = {};
    for (uint32_t k = 0; k < n; ++k) {
        bool loud = false;
        for (uint32_t b = 0; b < FrameBytes; ++b)
            loud |= static_cast<uint8_t>(x[FrameBytes * k + b] - quiet.quietLow) > quiet.band;
        flags[k] = loud ? 0x80 : 0;
    }
    return PackSignBits(flags);
}

// The trimmer over the frames [first, last) of FrameBytes bytes each. Loud
// frames lie less than 64 apart within a block of 64, so only the first loud
// frame of a block can end a quiet stretch long enough to silence.
template <uint32_t FrameBytes>
void TrimFrames(uint8_t* x, uint32_t first, uint32_t last, QuietBand quiet)
{
    constexpr uint32_t MinQuietRun = MinQuietBytes / FrameBytes, MaxFill = MaxFillBytes / FrameBytes;
    uint32_t fillFrom = first;   // the loud frame before the quiet stretch, silenced with it
    uint32_t quietFrom = first;  // the first frame of the quiet stretch
    for (uint64_t block = first; block < last; block += BlockBytes) {
        const auto p = static_cast<uint32_t>(block);
        const uint32_t n = std::min(BlockBytes, last - p);
        const uint8_t* frames = x + uint64_t{FrameBytes} * p;
        const uint64_t loud = n == BlockBytes ? LoudBits<FrameBytes>(frames, BlockBytes, quiet)
                                              : LoudBits<FrameBytes>(frames, n, quiet);
        if (loud == 0) continue;
        const uint32_t firstLoud = p + static_cast<uint32_t>(std::countr_zero(loud));
        if (firstLoud - quietFrom >= MinQuietRun) {
            std::memset(x + uint64_t{FrameBytes} * fillFrom, Silence,
                        uint64_t{FrameBytes} * std::min(firstLoud - fillFrom, MaxFill));
        }
        fillFrom = p + 63 - static_cast<uint32_t>(std::countl_zero(loud));
        quietFrom = fillFrom + 1;
    }
}

}  // namespace

void TrimSilence(Sound& sound, uint32_t start, uint32_t end, int16_t varia)
{
    const uint64_t widened = end - start < MinQuietBytes ? uint64_t{start} + WidenedRange : end;
    end = static_cast<uint32_t>(std::min<uint64_t>(widened, sound.capacity));
    if (varia < 0 || varia >= 128) return;  // no quiet byte, or no loud one: nothing to silence
    const QuietBand quiet{static_cast<uint8_t>(128 - varia), static_cast<uint8_t>(2 * varia)};
    if (sound.stereo) {
        // The frames that lie wholly within the range.
        TrimFrames<2>(sound.bytes, start / 2 + start % 2, end / 2, quiet);
    } else {
        TrimFrames<1>(sound.bytes, start, end, quiet);
    }
}

}  // namespace effect
