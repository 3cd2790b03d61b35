// Scaling of the amplitude around the midpoint by 1 + k / divisor, shared by
// the volume change and the maximiser; results are clipped to 0..255.
#pragma once

#include <cstdint>

#include "effects/byte_map.h"

namespace effect {

// Upper half: c + ((c - 128) * k) div divisor, at most 255; lower half:
// c - ((127 - c) * k) div divisor, at least 0.
ByteTable LouderTable(uint32_t k, uint32_t divisor);

}  // namespace effect
