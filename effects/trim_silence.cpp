#include "effects/trim_silence.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "effects/sign_bits.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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
struct ComparedLoud {
    static uint64_t Bits(const uint8_t* x, uint32_t n, QuietBand quiet)
    {
        return n == BlockBytes ? Flags(x, BlockBytes, quiet) : Flags(x, n, quiet);
    }

    static uint64_t Flags(const uint8_t* x, uint32_t n, QuietBand quiet)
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
};

#if defined(__x86_64__)
// The same on processors with AVX-512 byte compares, 64 bytes a comparison
// into a mask; in stereo the two bits of each frame are joined and packed.
template <uint32_t FrameBytes>
struct MaskedLoud {
    [[gnu::target("avx512f,avx512bw,bmi2")]] static uint64_t Bits(const uint8_t* x, uint32_t n, QuietBand quiet)
    {
        const __m512i low = _mm512_set1_epi8(static_cast<char>(quiet.quietLow));
        const __m512i band = _mm512_set1_epi8(static_cast<char>(quiet.band));
        uint64_t bits = 0;
        for (uint32_t part = 0; part * BlockBytes < FrameBytes * n; ++part) {
            const uint32_t bytes = std::min(BlockBytes, FrameBytes * n - part * BlockBytes);
            const __mmask64 read = bytes == BlockBytes ? ~uint64_t{0} : (uint64_t{1} << bytes) - 1;
            const __m512i v = _mm512_maskz_loadu_epi8(read, x + part * BlockBytes);
            const uint64_t loud = _mm512_mask_cmpgt_epu8_mask(read, _mm512_sub_epi8(v, low), band);
            if constexpr (FrameBytes == 1) {
                bits = loud;
            } else {
                static_assert(FrameBytes == 2);
                bits |= _pext_u64(loud | loud >> 1, 0x5555555555555555ull) << (part * BlockBytes / 2);
            }
        }
        return bits;
    }
};

bool HasMaskedCompares()
{
    static const bool has = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("bmi2");
    return has;
}
#endif

// The trimmer over the frames [first, last) of FrameBytes bytes each. Loud
// frames lie less than 64 apart within a block of 64, so only the first loud
// frame of a block can end a quiet stretch long enough to silence.
template <uint32_t FrameBytes, class Loud>
[[gnu::always_inline]] inline void TrimFrames(uint8_t* x, uint32_t first, uint32_t last, QuietBand quiet)
{
    constexpr uint32_t MinQuietRun = MinQuietBytes / FrameBytes, MaxFill = MaxFillBytes / FrameBytes;
    uint32_t fillFrom = first;   // the loud frame before the quiet stretch, silenced with it
    uint32_t quietFrom = first;  // the first frame of the quiet stretch
    for (uint64_t block = first; block < last; block += BlockBytes) {
        const auto p = static_cast<uint32_t>(block);
        const uint32_t n = std::min(BlockBytes, last - p);
        const uint64_t loud = Loud::Bits(x + uint64_t{FrameBytes} * p, n, quiet);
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

template <uint32_t FrameBytes>
void TrimFramesCompared(uint8_t* x, uint32_t first, uint32_t last, QuietBand quiet)
{
    TrimFrames<FrameBytes, ComparedLoud<FrameBytes>>(x, first, last, quiet);
}

#if defined(__x86_64__)
template <uint32_t FrameBytes>
[[gnu::target("avx512f,avx512bw,bmi2")]] void TrimFramesMasked(uint8_t* x, uint32_t first, uint32_t last,
                                                               QuietBand quiet)
{
    TrimFrames<FrameBytes, MaskedLoud<FrameBytes>>(x, first, last, quiet);
}
#endif

// The widest loop the processor has.
template <uint32_t FrameBytes>
void TrimFramesWidest(uint8_t* x, uint32_t first, uint32_t last, QuietBand quiet)
{
#if defined(__x86_64__)
    if (HasMaskedCompares()) return TrimFramesMasked<FrameBytes>(x, first, last, quiet);
#endif
    TrimFramesCompared<FrameBytes>(x, first, last, quiet);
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
        TrimFramesWidest<2>(sound.bytes, start / 2 + start % 2, end / 2, quiet);
    } else {
        TrimFramesWidest<1>(sound.bytes, start, end, quiet);
    }
}

}  // namespace effect
