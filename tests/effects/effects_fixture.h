// Byte arrays as the edit buffer an effect sees.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/sound.h"

struct Bytes {
    std::vector<uint8_t> data;
    // Must stay declared after data, because its initializer reads data.data(); it is built with
    // that pointer and the byte count twice, so a test that changes used lowers it from the full
    // size.
    effect::Sound sound;

    explicit Bytes(std::vector<uint8_t> initial)
        : data(std::move(initial)),
          sound{data.data(), static_cast<uint32_t>(data.size()), static_cast<uint32_t>(data.size())}
    {
    }
    Bytes(uint32_t size, uint8_t value)
        : Bytes(std::vector<uint8_t>(size, value))
    {
    }
};

// 0, 1, 2, ...: byte i holds i modulo 256.
inline std::vector<uint8_t> Ramp(uint32_t size)
{
    std::vector<uint8_t> v(size);
    for (uint32_t i = 0; i < size; ++i) v[i] = static_cast<uint8_t>(i);
    return v;
}

// Reproducible noise.
inline std::vector<uint8_t> Noise(uint32_t size, uint32_t seed)
{
    std::vector<uint8_t> v(size);
    for (auto& b : v) {
        // A linear congruential step modulo 2^32; byte 24..31 is kept because the low bits of such
        // a generator repeat with short periods.
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    return v;
}
