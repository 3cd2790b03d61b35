// The RIFF WAVE file as the editor reads it: the chunks are walked to find
// the format ("fmt ") and the samples ("data"); integer PCM of 8 to 32 bits
// and 32-bit float, plain or in the extensible format, one or two channels.
#pragma once

#include <cstdint>
#include <cstdio>

#include "files/sample_convert.h"

struct WavFormat {
    SampleCoding coding = SampleCoding::Unsigned8;
    uint32_t channels = 0;
    uint32_t rate = 0;         // Hz, as the file gives it
    uint64_t data_offset = 0;  // first sample byte
    uint64_t data_bytes = 0;   // sample bytes, within the file
};

// Reads the chunks of an open file of file_size bytes; false when it is not
// a WAVE file the editor can take.
bool ReadWavFormat(std::FILE* file, uint64_t file_size, WavFormat& format);
