// The fuzz entry points of the other readers of outside input: the panel
// picture, the settings file, the file browser's listing with its
// description files, the headless script and the DOS names and paths. Each
// takes any bytes, aborts when the reader breaks a rule it must keep, and
// leaves no state behind for the next input.
#pragma once

#include <cstddef>
#include <cstdint>

// xload over a file named sondax.000 holding the bytes.
int FuzzPanelPicture(const uint8_t* data, size_t size);
// The settings of SONDAX.INI read from the bytes as the file.
int FuzzSettings(const uint8_t* data, size_t size);
// A directory listing: the bytes up to the first zero name the entries a
// search finds (an attribute byte, then the name, entries split by '/');
// the rest is the content of every description file.
int FuzzDescriptions(const uint8_t* data, size_t size);
