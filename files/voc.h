// Creative Voice Files and raw sample files.
#pragma once

#include <cstdint>

// Loads the file at the offset Ferste of the edit buffer: a file that starts
// with "Crea" block by block (taking the rate and mono/stereo mode from it),
// any other file as raw samples. The used length ends with the loaded
// samples (silence blocks included); all of a raw file's bytes are samples.
// Returns 0 when the file cannot be opened (nothing changed) or after a
// load, 1 after an error message (what was loaded so far stays), also for a
// file cut at the end of the edit buffer.
int VOCload(const char* name);

// Writes the bytes [first, end) of the edit buffer at rate Hz: as a VOC file
// when SaveHeader is 1, as raw samples when it is 0. The file is replaced
// only once it is complete. Returns 0, or -1 after an error message when it
// cannot be written.
int VOCsave(const char* name, uint32_t first, uint32_t end, uint32_t rate);
// Writes [first, end) as a VOC file whatever SaveHeader says, replacing the
// file only once it is complete. False, without a message, when it cannot.
bool VOCwrite(const char* name, uint32_t first, uint32_t end, uint32_t rate);
