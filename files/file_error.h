// The error messages of the file commands, shown by FileError
// (ui/error_line.h).
#pragma once

// Messages, code page 437.
constexpr const char* VocFormatError = "Fehler im VOC-File oder unbekanntes Format !!";
constexpr const char* VocPackedError = "Fehler: VOC-File gepackt (nicht 8-bit) !!\n";
constexpr const char* WavFormatError = "Fehler im WAV-File oder unbekanntes Format !!";
constexpr const char* OpenError = "Fehler: Datei kann nicht ge\x94" "ffnet werden !!";
constexpr const char* SaveError = "Fehler: Datei kann nicht gespeichert werden !!";
constexpr const char* CutError = "Fehler: Datei gr\x94\xE1" "er als der Edit-Buffer, gek\x81rzt !!";
