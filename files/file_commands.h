// The load and save commands: the file browser, then the reader or writer
// of the chosen file, then the redraw.
#pragma once

// Loads the chosen file at Ferste (see LoadSound); FileName stays as it was
// when the file cannot be opened. A load at offset 0 and a save of the whole
// sound leave it unchanged (Changed 0).
void Laden();
// Loads a file handed over from outside (the host's command line, a drop)
// as the browser's All load does, by its full DOS name "D:\SUB\NAME"; the
// browser then opens in its folder.
void LoadHandedFile(const char* name);
// Saves [Ferste, Fletzte) at PlaySpeed to the chosen file (see SaveSound).
void Speichern();
