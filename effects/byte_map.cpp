#include "effects/byte_map.h"

namespace effect {

void MapBytes(Sound& sound, uint32_t start, uint32_t end, const ByteTable& table) {
    end = EndInBuffer(sound, end);
    uint8_t* p = sound.bytes;
    for (uint32_t i = start; i < end; ++i) p[i] = table[p[i]];
}

}  // namespace effect
