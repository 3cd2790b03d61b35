// Bit 7 of 64 bytes packed into one word, eight bytes at a time: the walks
// over long sounds look at 64 bytes per step this way.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace effect {

constexpr uint32_t BlockBytes = 64;

// Bit k set when bit 7 of x[k] is set.
inline uint64_t PackSignBits(const uint8_t* x)
{
    static_assert(std::endian::native == std::endian::little, "bytes are read as words");
    constexpr uint64_t SignBits = 0x8080808080808080ull;
    constexpr uint64_t Gather = 0x0002040810204081ull;  // moves bit 7 of each byte into the top byte
    uint64_t bits = 0;
    for (uint32_t w = 0; w < BlockBytes / 8; ++w) {
        uint64_t word;
        std::memcpy(&word, x + 8 * w, sizeof word);
        bits |= (((word & SignBits) * Gather) >> 56) << (8 * w);
    }
    return bits;
}

// The same for the n < 64 bytes at the end of a range; no byte past them is
// read and the bits from n on are 0.
inline uint64_t PackSignBits(const uint8_t* x, uint32_t n)
{
    uint8_t block[BlockBytes] = {};
    std::memcpy(block, x, n);
    return PackSignBits(block);
}

}  // namespace effect
