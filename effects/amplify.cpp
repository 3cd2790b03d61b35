/*
 * Builds the 256-entry table that moves each byte away from the midpoint by its amplitude times k
 * div divisor.
 */
#include "effects/amplify.h"

#include <algorithm>

namespace effect {

ByteTable LouderTable(uint32_t k, uint32_t divisor)
{
    ByteTable table;
    for (int32_t c = 0; c < 256; ++c) {
        const int32_t change = static_cast<int32_t>(Amplitude(c) * k / divisor);
        // With k 200 and divisor 400, byte 200 has amplitude 72, so it moves 36 up to 236.
        const int32_t louder = IsUpperHalf(c) ? std::min(c + change, 255) : std::max(c - change, 0);
        table[c] = static_cast<uint8_t>(louder);
    }
    return table;
}

}  // namespace effect
