// Seed files for the reader fuzzers: one of each kind of block and chunk
// the readers know, built in code.
#pragma once

#include <vector>

#include "tests/files/file_builders.h"

std::vector<Bytes> VocSeeds();
std::vector<Bytes> WavSeeds();
// Files of the formats libsndfile reads, written by libsndfile.
std::vector<Bytes> SndfileSeeds();

// Seeds of the other readers: built in code, and the settings file and the
// screenshot scripts of the source tree.
std::vector<Bytes> PictureSeeds();
std::vector<Bytes> SettingsSeeds();
std::vector<Bytes> DescriptionSeeds();
std::vector<Bytes> ScriptSeeds();
std::vector<Bytes> DosPathSeeds();
