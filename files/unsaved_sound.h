// A changed sound at the end of a run: kept where the PC says, so that
// ending the program never loses it.
#pragma once

// When the sound has changed since its last load or save and is not empty,
// writes [0, VOClast) at PlaySpeed as a VOC file under the name the PC gives
// (UNSAVED.VOC in the user's folder of a window run; none headless), with a
// description naming the date and time. Shows nothing: the run is ending.
void KeepUnsavedSound();
