// The name typed into the file browser's New field. Files are created only
// in the dialog's current directory, so a name is one DOS file name: no
// drive, no path, one dot, and no character DOS refuses in names.
#pragma once

#include <string>

constexpr int NewNameChars = 12;

// The typed field without its padding blanks, in upper case as DOS stores
// names; false when it is no file name DOS would take (no dot among them).
bool CleanNewName(const char* typed, std::string& name);
