// The screens of the setup dialog (mixer input and filters, display
// options) and of the sound-device dialog (input and output device and
// their transfer), and which of their options the edit state selects.
#pragma once

#include "ui/option_dialog.h"

void DrawSetupDialog();
Highlights SetupHighlights();

void DrawSoundDialog();
Highlights SoundHighlights();
