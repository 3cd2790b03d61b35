// Writing a file in full or not at all: the bytes go to a temporary file in
// the target's folder, which replaces the target only once it is complete.
// A file that cannot be created or a write that fails part-way (disk full)
// leaves an existing target as it was.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

struct SafeFile {
    std::string target;     // the DOS name to be replaced
    std::string temporary;  // the DOS name written first
    std::FILE* file = nullptr;
    bool failed = false;  // some step has failed
};

// Creates the temporary file; false when it cannot be created.
bool SafeOpen(SafeFile& safe, const char* name);
// Appends count bytes; a failure is kept and reported by SafeCommit.
void SafeWrite(SafeFile& safe, const void* bytes, size_t count);
// Closes the temporary file and puts it in place of the target. On a
// failed write the temporary file is removed and false returned; when only
// the final rename fails, the complete temporary file is kept.
bool SafeCommit(SafeFile& safe);
