// Effects whose result depends only on the byte and the setting: a table of
// all 256 results, made once a run and applied to the work range.
#pragma once

#include <array>
#include <cstdint>

#include "effects/sound.h"

namespace effect {

using ByteTable = std::array<uint8_t, 256>;

// Replaces every byte of [start, end) by its table entry: 64 bytes a step
// through vector permutes where the processor has them, otherwise long
// ranges go two bytes a lookup through a table of pairs built from it.
void MapBytes(Sound& sound, uint32_t start, uint32_t end, const ByteTable& table);

// Amplitude of a byte from the midpoint between 127 and 128.
inline bool IsUpperHalf(uint32_t c) { return c >= 128; }
inline uint32_t Amplitude(uint32_t c) { return IsUpperHalf(c) ? c - 128 : 127 - c; }

}  // namespace effect
