// The error messages of the file commands, shown by FileError
// (ui/error_line.h).
#pragma once

#include "platform/translate.h"

// Messages, code page 437; FileError translates them.
constexpr const char* VocFormatError = TR_NOOP("Fehler im VOC-File oder unbekanntes Format !!");
constexpr const char* VocPackedError = TR_NOOP("Fehler: VOC-File gepackt (nicht 8-bit) !!\n");
constexpr const char* WavFormatError = TR_NOOP("Fehler im WAV-File oder unbekanntes Format !!");
constexpr const char* OpenError = TR_NOOP("Fehler: Datei kann nicht ge\x94"
                                          "ffnet werden !!");
constexpr const char* SaveError = TR_NOOP("Fehler: Datei kann nicht gespeichert werden !!");
constexpr const char* CutError = TR_NOOP("Fehler: Datei gr\x94\xE1"
                                         "er als der Edit-Buffer, gek\x81rzt !!");
