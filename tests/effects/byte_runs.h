// Byte arrays built from runs of equal bytes and from pieces of others.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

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

inline std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> bytes;
    for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// Bytes [from, to) of bytes.
inline std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, uint32_t from, uint32_t to)
{
    return {bytes.begin() + from, bytes.begin() + to};
}
