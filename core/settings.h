// Reading SONDAX.INI: the key finder `search` and the readers of the value
// that follows a key it found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr const char* SettingsFileName = "SONDAX.INI";

// Closes stream, reopens SONDAX.INI in its place and looks for key from the
// start of the file. 1 when at least the key's first n - 1 characters match
// in a row; the character after the run is consumed (normally the "=").
// 0 when the key is not found (stream is null if the file cannot be reopened).
int search(std::FILE*& stream, const char* key);

// The same look-up in the open file stream, without reopening it.
int FindKey(std::FILE* stream, const char* key);

// Reads the next white-space-delimited word into buf, at most size - 1
// characters (the rest of the word is skipped), then skips white space.
// False and buf untouched when no word follows.
bool ReadWord(std::FILE* stream, char* buf, size_t size);

// Reads a decimal (%d) or hexadecimal (%x) number after white space, then
// skips white space. False and value untouched when no number starts there.
bool ReadDecimal(std::FILE* stream, int64_t& value);
bool ReadHex(std::FILE* stream, int64_t& value);
