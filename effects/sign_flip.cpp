/*
 * Builds a table that flips bit 7 of each byte and maps the range through it.
 */
#include "effects/sign_flip.h"

#include "effects/byte_map.h"

namespace effect {

void FlipSign(Sound& sound, uint32_t start, uint32_t end)
{
    ByteTable table;
    for (uint32_t c = 0; c < 256; ++c) table[c] = static_cast<uint8_t>(c ^ 0x80);
    MapBytes(sound, start, end, table);
}

}  // namespace effect
