// The half-wave walk of the high-pass, low-pass and enhancer: the work range
// is cut into half-waves at its zero crossings (between a byte of 128 or more
// and one of 127 or less), and every half-wave whose length passes a test is
// rewritten through a byte table, together with the byte just before it.
#pragma once

#include <cstdint>

#include "effects/byte_map.h"
#include "effects/sound.h"

namespace effect {

enum class LengthTest : uint8_t { AtLeast, AtMost };

struct HalfWaveFilter {
    LengthTest test;
    int16_t threshold;    // half-wave length in bytes
    ByteTable table;      // applied to the half-waves that pass
};

// Bytes before the first crossing, but the one just before it, stay; so does
// a range without a crossing. The last half-wave ends at end (or at the end
// of the buffer) and is judged like the others.
void FilterHalfWaves(Sound& sound, uint32_t start, uint32_t end, const HalfWaveFilter& filter);

}  // namespace effect
