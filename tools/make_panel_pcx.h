// The panel picture's file format: the 640 x 480 screen of mode 12h as a
// ZSoft PCX file (version 5, run-length coded, 4 planes of 1 bit) with the
// 16 colours as the mode set leaves them.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/vga.h"

std::vector<uint8_t> encode_pcx(const machine::Vga& vga);
