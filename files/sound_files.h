// Reading and writing one sound file by its name and first bytes: the
// reader the load command takes for a file and the writer the save command
// takes for a name.
#pragma once

#include <cstdint>

// Loads a file at Ferste: one that starts with "RIFF" as WAV, every other
// one as VOC or raw samples. False, after an error message, when it cannot
// be opened.
bool LoadSound(const char* name);

// Saves [first, end) at rate Hz: as WAV when the name ends in ".WAV" and
// SaveHeader is 1; otherwise as VOC, or raw samples when SaveHeader is 0.
// Returns 0, or -1 after an error message.
int SaveSound(const char* name, uint32_t first, uint32_t end, uint32_t rate);
