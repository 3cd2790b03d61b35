// The load and save commands: the file browser, then the reader or writer
// of the chosen file, then the redraw.
#pragma once

// Loads the chosen file at Ferste: a file that starts with "RIFF" as WAV,
// every other one as VOC or raw samples.
void Laden();
// Saves [Ferste, Fletzte) to the chosen file: as WAV when its name ends in
// ".WAV" and the header option is on, else as VOC or, without the header,
// raw samples.
void Speichern();
