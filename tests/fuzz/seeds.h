// Seed files for the reader fuzzers: one of each kind of block and chunk
// the readers know, built in code.
#pragma once

#include <vector>

#include "tests/files/file_builders.h"

std::vector<Bytes> VocSeeds();
std::vector<Bytes> WavSeeds();
