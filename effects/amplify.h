// Scaling of the amplitude around the midpoint by 1 + k / divisor or
// 1 - k / divisor, shared by the volume change, the maximiser and the
// half-wave filters; results are clipped to 0..255.
#pragma once

#include <cstdint>

#include "effects/byte_map.h"

namespace effect {

// Upper half: c + ((c - 128) * k) div divisor, at most 255; lower half:
// c - ((127 - c) * k) div divisor, at least 0.
ByteTable LouderTable(uint32_t k, uint32_t divisor);

// Upper half: c - ((c - 128) * k) div divisor; lower half:
// c + ((127 - c) * k) div divisor. For k above divisor the wave crosses over.
ByteTable SofterTable(uint32_t k, uint32_t divisor);

}  // namespace effect
