// The file browser's current directory, kept in the edit state for the whole
// run: Drive and the directory names Paths[0 .. maxPath-1] below its root.
#pragma once

#include <string>

constexpr int MaxPathLevels = 12;

// Drive + "\" + each directory + "\", e.g. "C:\SOUNDS\DRUMS\".
std::string CurrentDirectory();
// Goes one level down into `name`; a thirteenth level is not entered.
void EnterDirectory(const char* name);
// Goes one level up; nothing at the root.
void LeaveDirectory();
// The root of drive `letter`.
void ChooseDrive(char letter);
