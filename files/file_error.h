// The error lines of the file commands and their wait.
#pragma once

// Messages, code page 437.
constexpr const char* VocFormatError = "Fehler im VOC-File oder unbekanntes Format !!";
constexpr const char* VocPackedError = "Fehler: VOC-File gepackt (nicht 8-bit) !!\n";
constexpr const char* WavFormatError = "Fehler im WAV-File oder unbekanntes Format !!";
constexpr const char* OpenError = "Fehler: Datei kann nicht ge\x94" "ffnet werden !!";
constexpr const char* SaveError = "Fehler: Datei kann nicht gespeichert werden !!";
constexpr const char* CutError = "Fehler: Datei gr\x94\xE1" "er als der Edit-Buffer, gek\x81rzt !!";
constexpr const char* ContinueHint = "Taste oder Mausklick f\x81r weiter.";

// Shows message on text row 6 and the continue hint on row 7, both in colour
// 12, then waits until a key is waiting or a mouse button is pressed anew
// (WaitForKeyOrNewClick). The key stays in the keyboard buffer: the main
// loop takes it as its next command.
void FileError(const char* message);
