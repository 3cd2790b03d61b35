// The fuzz entry points of the host's readers of outside input: the
// headless script, and the DOS names and paths of the file services (drive
// mapping and confinement to the mapped folders).
#pragma once

#include <cstddef>
#include <cstdint>

// The bytes as a script.
int FuzzScript(const uint8_t* data, size_t size);
// The bytes, split at zero bytes, as a DOS name to resolve and open, a
// search pattern, and a list of host names ('/' between them) to shorten.
// The drives map to a small folder tree made once, with links that lead
// inside and outside it.
int FuzzDosPaths(const uint8_t* data, size_t size);
