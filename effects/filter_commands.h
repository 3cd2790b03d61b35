// The half-wave filter and silence trimmer commands of the keys and the
// menus; each asks for its scope and its setting and works in place.
#pragma once

#include <cstdint>

void Hochpass(uint32_t start, uint32_t end);      // high-pass with the "Highpass-Range" setting
void Tiefpass(uint32_t start, uint32_t end);      // low-pass with the "Lowpass-Range" setting
void EnhHigh(uint32_t start, uint32_t end);       // enhancer with the "Enhance-Freq." setting
void Rauschfilter(uint32_t start, uint32_t end);  // silence trimmer with the "Noise-delta" setting
