// The error line of the commands that fail on a file or on a buffer's size.
#pragma once

#include "platform/translate.h"

// Code page 437; translated where it is shown.
constexpr const char* ContinueHint = TR_NOOP("Taste oder Mausklick f\x81r weiter.");

// Shows message on text row 6 and the continue hint on row 7, both
// translated and in colour 12, then waits until a key is waiting or a mouse
// button is pressed anew (WaitForKeyOrNewClick). The key stays in the
// keyboard buffer: the main loop takes it as its next command.
void FileError(const char* message);
