// The graphics start after initialisation, and the normal way out.
#pragma once

// Opens the 640 x 480 screen with the panel picture, the parameter box and
// the waveform, applies the colour scheme and switches the speaker on. Ends
// the program with exit code 1 when sondax.000 cannot be loaded.
void StartScreen();

// Keeps a changed sound where the PC says (KeepUnsavedSound), returns to
// text mode, prints the farewell line and ends with exit code 0.
[[noreturn]] void QuitPrg();
