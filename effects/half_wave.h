// The half-wave walk of the high-pass, low-pass and enhancer: the work range
// is cut into half-waves at its zero crossings (between a byte of 128 or more
// and one of 127 or less), and every half-wave whose length passes a test is
// rescaled byte by byte, together with the byte just before it.
#pragma once

#include <cstdint>

#include "effects/sound.h"

namespace effect {

enum class LengthTest : uint8_t { AtLeast, AtMost };

// Rescaling of a byte's amplitude a (c - 128 above the midpoint, 127 - c
// below): Softer takes (a * k) div divisor off it, Louder adds as much and
// clips to 0..255.
enum class Scale : int8_t { Softer = -1, Louder = 1 };

struct AmplitudeRule {
    Scale scale;
    uint16_t per256;  // (a * per256) >> 8 equals (a * k) div divisor for every a

    // k / divisor (at most 1) as per256; fails to compile where no such
    // factor is exact.
    static consteval AmplitudeRule Make(Scale scale, uint32_t k, uint32_t divisor)
    {
        const uint32_t per256 = (k * 256 + divisor - 1) / divisor;
        if (per256 > 256) throw "factor above 1";
        for (uint32_t a = 0; a <= 127; ++a) {
            if ((a * per256) >> 8 != a * k / divisor) throw "no exact factor per 256";
        }
        return {scale, static_cast<uint16_t>(per256)};
    }
};

struct HalfWaveFilter {
    LengthTest test;
    int16_t threshold;   // half-wave length in bytes, taken within 0..64 (the dialogs allow 5..35)
    AmplitudeRule rule;  // applied to the half-waves that pass
};

// Bytes before the first crossing, but the one just before it, stay; so does
// a range without a crossing. The last half-wave ends at end (or at the end
// of the buffer) and is judged like the others. In stereo each channel is
// walked on its own, its half-waves counted in its own samples.
void FilterHalfWaves(Sound& sound, uint32_t start, uint32_t end, const HalfWaveFilter& filter);

}  // namespace effect
