// WAV import.
#pragma once

// Loads a RIFF WAVE file at the offset Ferste of the edit buffer and takes
// its rate and mono/stereo mode. 8-bit samples are copied as they are;
// 16-, 24- and 32-bit integer and 32-bit float samples are converted to
// 8 bits. Returns 0 when the file cannot be opened (nothing changed) or
// after a load, 1 after an error message for a file it cannot take
// (nothing changed either).
int WAVload(const char* name);
