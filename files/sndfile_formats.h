// The sound files libsndfile knows by their content: FLAC, Ogg Vorbis and
// Opus, MP3, AIFF and AIFC, IFF 8SVX, Sun AU, Wave64, RF64, CAF and the
// rest it reads; and saving as IFF 8SVX and AIFF through it.
#pragma once

#include <cstdint>

// Loads the file at Ferste as WAVload loads a WAV file: its rate, mono, or
// stereo from its first two channels, its samples turned into 8-bit
// unsigned ones by the rules of the WAV import (integer samples of any
// width rounded to their top byte, float samples from full scale 1.0,
// 8-bit signed ones made unsigned). Returns -1 when libsndfile does not
// know the file (nothing changed), 0 after a load, 1 after the error
// message for a file cut at the end of the edit buffer.
int SndfileLoad(const char* name);

// Writes [first, end) of the edit buffer at rate Hz as an IFF 8SVX file of
// signed 8-bit samples, mono only: a stereo sound, and a rate above the
// 65535 Hz its header holds, are refused with an error message and nothing
// is written. Returns 0, or -1 after the message.
int SvxSave(const char* name, uint32_t first, uint32_t end, uint32_t rate);

// Writes [first, end) at rate Hz as an AIFF file of signed 8-bit samples,
// one channel or, when Stereo is 1, two (a last odd byte is left out).
// Returns 0, or -1 after an error message.
int AiffSave(const char* name, uint32_t first, uint32_t end, uint32_t rate);
