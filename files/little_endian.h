// Numbers in the sample files are little-endian.
#pragma once

#include <cstdint>

// The unsigned number in `bytes` bytes (1 to 4) at `at`, low byte first.
inline uint32_t LittleEndian(const uint8_t* at, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= uint32_t{at[i]} << (8 * i);
    return value;
}
