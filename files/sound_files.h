// Reading and writing one sound file by its name and first bytes: the
// reader the load command takes for a file and the writer the save command
// takes for a name.
#pragma once

#include <cstdint>

// Loads a file at Ferste: one that starts with "RIFF" as WAV, one that
// starts as a VOC file as VOC, one that libsndfile knows by its content
// through libsndfile, every other one as raw samples. False, after an error
// message, when it cannot be opened.
bool LoadSound(const char* name);

// Saves [first, end) at rate Hz. With SaveHeader 1: as WAV when the name
// ends in ".WAV", as IFF 8SVX for ".IFF" and ".8SV", as AIFF for ".AIF",
// as VOC for every other name; with SaveHeader 0 as raw samples.
// Returns 0, or -1 after an error message.
int SaveSound(const char* name, uint32_t first, uint32_t end, uint32_t rate);
