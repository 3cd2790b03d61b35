// Where a load puts its samples: the edit buffer from the load position
// Ferste to its end. Every loader starts and ends a load the same way:
// loading at offset 0 replaces the whole sound, leaving silence (127) behind
// the new samples, and a file that does not fit is cut at the end of the
// buffer, with a message. The used length and zoom level 0 end where the
// loaded samples end; for a raw file, whose bytes are all samples, that is
// the file size.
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
    uint32_t start = 0;      // load position p
    uint32_t size = 0;       // the file size as the load counts it, clipped to the room after p
    uint32_t write = 0;      // next byte to be written, from start on
    uint32_t old_last = 0;   // VOClast before the load
    uint64_t saved_end = 0;  // end of the bytes kept for undo
    bool cut = false;        // samples of the file did not fit
};

// Opens a sample file for reading, or nullptr.
std::FILE* OpenForLoad(const char* name);
// The size of an open file in bytes.
uint64_t FileSize(std::FILE* file);

// Starts a load of a file of file_size bytes at Ferste: sets VOClast and the
// end of zoom level 0 from the file size and, at offset 0, ZoomNr = 0.
LoadTarget BeginLoad(uint64_t file_size);
// Bytes left between the write position and the end of the edit buffer.
uint32_t RoomLeft(const LoadTarget& target);
// Copies count bytes of the file to the write position, as many as fit; the
// rest is cut. A short read leaves the rest unwritten. False when cut.
bool PutSamples(LoadTarget& target, std::FILE* file, uint64_t count);
// A raw file: all of it from its first byte, or, when it does not fit, one
// byte less than the room after p.
void PutRawFile(LoadTarget& target, std::FILE* file, uint64_t file_size);
// Writes count bytes of silence, as many as fit. False when cut.
bool PutSilence(LoadTarget& target, uint64_t count);
// Reads bytes of coding from the file and writes them as 8-bit unsigned
// samples, as many as fit. False when cut.
bool PutConverted(LoadTarget& target, std::FILE* file, SampleCoding coding, uint64_t bytes);
// Writes count 8-bit samples, as many as fit; bytes beyond those the load
// began with (a decoded file's length is known only once it is read) are
// kept for undo first. False when cut.
bool PutBytes(LoadTarget& target, const uint8_t* bytes, uint64_t count);
// For files with headers: the used length and zoom level 0 end where the
// loaded samples end, not at the file size.
void SetLastToLoaded(const LoadTarget& target);
// Ends the load: completes the silence fill of a load at offset 0 and shows
// the error lines when the file was cut. True when it was.
bool FinishLoad(const LoadTarget& target);
