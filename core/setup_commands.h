// The setup dialog and the sound-device dialog. Every press changes the
// edit state at once; the dialog stays open until its OK button is pressed.
#pragma once

#include <cstdint>

// Mixer input and filters (sent to the card at each press in their column),
// stereo and the display options.
void SetUpMenue();
// Input and output device and their transfer; a SoundBlaster choice
// searches the card and is undone when none answers.
void SoundConfig();

// One press at (x, y) inside the open dialog, as the dialogs apply it.
void SetupPress(uint16_t x, uint16_t y);
void DevicePress(uint16_t x, uint16_t y);
