// The error messages of the file commands, shown by FileError
// (ui/error_line.h).
#pragma once

#include "platform/translate.h"

// Messages, code page 437; FileError translates them.
constexpr const char* VocFormatError = NT("Fehler im VOC-File oder unbekanntes Format !!");
constexpr const char* VocPackedError = NT("Fehler: VOC-File gepackt (nicht 8-bit) !!\n");
constexpr const char* WavFormatError = NT("Fehler im WAV-File oder unbekanntes Format !!");
constexpr const char* OpenError = NT("Fehler: Datei kann nicht ge\x94" "ffnet werden !!");
constexpr const char* SaveError = NT("Fehler: Datei kann nicht gespeichert werden !!");
constexpr const char* CutError = NT("Fehler: Datei gr\x94\xE1" "er als der Edit-Buffer, gek\x81rzt !!");
