// Where a load puts its samples: the edit buffer from the load position
// Ferste to its end. Every loader starts and ends a load the same way: the
// used length and zoom level 0 follow the file size, and loading at offset 0
// replaces the whole sound, leaving silence (127) behind the new samples.
#pragma once

#include <cstdint>
#include <cstdio>

#include "files/sample_convert.h"

// The editor's sample rates, as the rate keys keep them.
constexpr uint32_t MinRateHz = 2000;
constexpr uint32_t MaxRateHz = 100000;
// A file's rate limited to the editor's range.
uint32_t LimitedRate(uint64_t hz);

struct LoadTarget {
    uint32_t start = 0;     // load position p
    uint32_t size = 0;      // the file size as the load counts it, clipped to the room after p
    uint32_t write = 0;     // next byte to be written, from start on
    uint32_t old_last = 0;  // VOClast before the load
};

// Opens a sample file for reading, or nullptr.
std::FILE* OpenForLoad(const char* name);
// The size of an open file in bytes.
uint64_t FileSize(std::FILE* file);

// Starts a load of a file of file_size bytes at Ferste: sets VOClast and the
// end of zoom level 0 and, at offset 0, ZoomNr = 0 and the silence fill.
LoadTarget BeginLoad(uint64_t file_size);
// Bytes left between the write position and the end of the edit buffer.
uint32_t RoomLeft(const LoadTarget& target);
// Copies up to count bytes of the file to the write position; the caller
// keeps count within RoomLeft. A short read leaves the rest unwritten.
void PutSamples(LoadTarget& target, std::FILE* file, uint32_t count);
// Writes count bytes of silence; count within RoomLeft.
void PutSilence(LoadTarget& target, uint32_t count);
// Reads bytes of coding from the file and writes them as 8-bit unsigned
// samples, as many as fit; returns the samples written.
uint32_t PutConverted(LoadTarget& target, std::FILE* file, SampleCoding coding, uint64_t bytes);
// For converted data: the used length follows the samples loaded, not the
// file size.
void SetLastToLoaded(const LoadTarget& target);
// Ends the load: completes the silence fill of a load at offset 0.
void FinishLoad(const LoadTarget& target);
