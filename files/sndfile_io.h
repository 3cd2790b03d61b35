// libsndfile on the editor's open files: its reads, writes and seeks go to
// a stream that the PC's DOS has opened, so libsndfile never sees a host
// path (and never guesses a format from a name).
#pragma once

#include <sndfile.h>

#include <cstdio>

// Opens file for libsndfile in mode (SFM_READ or SFM_WRITE) with info as
// sf_open_virtual takes it; nullptr when libsndfile refuses it. The stream
// stays the caller's: close it after sf_close.
SNDFILE* OpenSndfile(std::FILE* file, int mode, SF_INFO& info);
