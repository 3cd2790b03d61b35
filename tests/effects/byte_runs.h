// Byte arrays for the effect tests: runs of equal bytes, counting sequences,
// and an effect::Sound over a vector whose size is the buffer's capacity, so
// that a sanitizer build catches any access past it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <numeric>
#include <vector>

#include "effects/sound.h"

namespace effect_test {

struct Run {
    uint32_t count;
    uint8_t value;
};

inline std::vector<uint8_t> Runs(std::initializer_list<Run> runs)
{
    std::vector<uint8_t> bytes;
    for (const Run& run : runs) bytes.insert(bytes.end(), run.count, run.value);
    return bytes;
}

// 0, 1, 2, ... count - 1.
inline std::vector<uint8_t> Counting(uint32_t count)
{
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    return bytes;
}

inline effect::Sound SoundOver(std::vector<uint8_t>& bytes, uint32_t used)
{
    return {bytes.data(), static_cast<uint32_t>(bytes.size()), used};
}

inline effect::Sound SoundOver(std::vector<uint8_t>& bytes)
{
    return SoundOver(bytes, static_cast<uint32_t>(bytes.size()));
}

}  // namespace effect_test
