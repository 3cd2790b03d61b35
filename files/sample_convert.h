// Sample codings of the files the editor reads, and their conversion to the
// editor's own 8-bit unsigned samples.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

enum class SampleCoding {
    Unsigned8,  // the editor's own: 0..255, midpoint between 127 and 128
    Signed16,   // little-endian two's complement
    Signed24,
    Signed32,
    Float32,  // IEEE single, full scale -1.0 .. 1.0
};

// Bytes one sample of coding takes in a file.
uint32_t SampleBytes(SampleCoding coding);

// Converts count samples at from to 8-bit unsigned at into, rounded to the
// nearest step and limited to 0..255.
void ConvertTo8(SampleCoding coding, const uint8_t* from, uint8_t* into, size_t count);

// One 32-bit signed sample as an 8-bit unsigned one: offset to unsigned,
// half a step of the result added, the top byte kept (at most 255). A
// sample of fewer bits placed in the top of the 32 rounds as it would in
// its own width.
inline uint8_t Signed32To8(int32_t value)
{
    const uint64_t rounded = (uint64_t{static_cast<uint32_t>(value) ^ 0x80000000u} + 0x800000u) >> 24;
    return rounded > 255 ? 255 : static_cast<uint8_t>(rounded);
}

// One float sample: full scale 1.0 is 128 steps above the midpoint, NaN is
// taken as silence.
inline uint8_t FloatTo8(float value)
{
    if (std::isnan(value)) return 128;
    const float scaled = std::floor(value * 128.0f + 128.5f);
    if (scaled <= 0.0f) return 0;
    return scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}
