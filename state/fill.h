// Memory fills: 32-bit word fills and the erase rule that sets sample
// memory to silence.
#pragma once

#include <cstdint>

// The byte of silence: the midpoint of unsigned 8-bit samples lies between
// 127 and 128.
constexpr uint8_t SilenceByte = 127;
constexpr uint32_t SilenceWord = 0x7F7F7F7F;

// Writes count copies of the 32-bit value to consecutive words from dst on
// (dst need not be aligned; bytes in memory order, low byte first).
void fill(void* dst, uint32_t count, uint32_t value);

// The erase rule: for a range of more than 10 bytes, (length / 4) - 1 whole
// words of silence from `from` on, so the last 4 to 7 bytes keep their
// values; ranges of 10 bytes or fewer stay as they are.
void EraseToSilence(uint8_t* from, uint32_t length);
// The bytes the erase rule sets of a range of length bytes.
uint32_t ErasedBytes(uint32_t length);
