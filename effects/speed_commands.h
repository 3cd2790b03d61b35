// The speed change commands of the keys and the Effects menu (the menu offers
// them in mono only, and their keys do nothing in stereo); each asks for its
// scope and resamples in place.
#pragma once

#include <cstdint>

void slow(uint32_t start, uint32_t end);  // slow down by 10/9, with the clip buffer as scratch
void fast(uint32_t start, uint32_t end);  // speed up by 11/10 and shorten by a tenth
