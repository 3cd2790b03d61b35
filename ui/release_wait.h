// Waits on the mouse buttons and the keyboard.
#pragma once

// Waits until no mouse button is held.
void WaitForRelease();

// "Taste oder Mausklick für weiter.": waits until no button is held (the
// press that confirmed a dialog may still be down), then until a button is
// pressed anew or a key is waiting. The key is not read.
void WaitForKeyOrNewClick();
