// The file browser: a dialog over the upper part of the screen that lists a
// directory, walks the directory tree and the drives, takes a file (or, for
// saving, a new name) with its description, and asks for the range to load
// or save.
#pragma once

#include <cstddef>
#include <cstdint>

enum class FileMode : uint8_t { Load = 0, Save = 1 };

// Room for a complete DOS name: drive, twelve directory levels and the name.
constexpr size_t FullNameBytes = 3 + 1 + 12 * 13 + 13;

// Runs the dialog. Returns 1 when a file was chosen: name (FullNameBytes)
// then holds its full DOS name and Ferste, Fletzte the chosen range. Returns
// -1 when cancelled.
int Fileliste(char* name, FileMode mode);
