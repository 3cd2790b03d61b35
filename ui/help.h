// The help screen over the waveform area.
#pragma once

// Shows the help text until a mouse button is pressed or a key is typed,
// then restores the panel, the view and the display toggles.
void Hilfe();
