// The fuzz entry points of the file readers: each loads its input as a
// file into a small edit buffer that is allocated to the byte, at a load
// position chosen from the input's size, so that reads and writes beyond
// the buffer show up under AddressSanitizer.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzVocLoad(const uint8_t* data, size_t size);
int FuzzWavLoad(const uint8_t* data, size_t size);
// The files libsndfile reads, through the conversion to the edit buffer.
int FuzzSndfileLoad(const uint8_t* data, size_t size);
