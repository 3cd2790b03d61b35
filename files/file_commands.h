// The load and save commands: the file browser, then the reader or writer
// of the chosen file, then the redraw.
#pragma once

// Loads the chosen file at Ferste (see LoadSound); FileName stays as it was
// when the file cannot be opened.
void Laden();
// Saves [Ferste, Fletzte) at PlaySpeed to the chosen file (see SaveSound).
void Speichern();
