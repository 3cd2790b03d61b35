// WAV files: import, and saving as 8-bit PCM.
#pragma once

#include <cstdint>

// Loads a RIFF WAVE file at the offset Ferste of the edit buffer and takes
// its rate and mono/stereo mode. 8-bit samples are copied as they are;
// 16-, 24- and 32-bit integer and 32-bit float samples are converted to
// 8 bits. The used length ends with the data chunk's samples. Returns 0
// when the file cannot be opened (nothing changed) or after a load, 1 after
// an error message: for a file it cannot take (nothing changed either), or
// for one cut at the end of the edit buffer (what fits is loaded).
int WAVload(const char* name);

// Writes the bytes [first, end) of the edit buffer as a RIFF WAVE file of
// 8-bit unsigned PCM at rate Hz, one channel or, when Stereo is 1, two
// interleaved (a last odd byte of a stereo range is left out). The file is
// replaced only once it is complete. Returns 0, or -1 after an error message
// when it cannot be written.
int WAVsave(const char* name, uint32_t first, uint32_t end, uint32_t rate);
