// Sample codings of the files the editor reads, and their conversion to the
// editor's own 8-bit unsigned samples.
#pragma once

#include <cstddef>
#include <cstdint>

enum class SampleCoding {
    Unsigned8,  // the editor's own: 0..255, midpoint between 127 and 128
    Signed16,   // little-endian two's complement
    Signed24,
    Signed32,
    Float32,    // IEEE single, full scale -1.0 .. 1.0
};

// Bytes one sample of coding takes in a file.
uint32_t SampleBytes(SampleCoding coding);

// Converts count samples at from to 8-bit unsigned at into, rounded to the
// nearest step and limited to 0..255.
void ConvertTo8(SampleCoding coding, const uint8_t* from, uint8_t* into, size_t count);
