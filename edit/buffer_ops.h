// The buffer operations: cut and copy to the clip buffer, paste, insert,
// mix, swap and move an area, swap the stereo channels, erase to silence.
// Each works on the edit state, shows "Working..." before it changes bytes
// and redraws the view of the current zoom level when it is done.
#pragma once

#include <cstdint>

enum class CutMode : uint8_t {
    Cut = 1,           // remove the marked area; the clip buffer stays as it is
    CutToBuffer = 2,   // copy it to the clip buffer and remove it
    CopyToBuffer = 3,  // copy it to the clip buffer
};

enum class InsertMode : uint8_t {
    Insert = 1,  // the clip buffer goes in at Auss0, the rest moves up
    Mix = 2,     // the clip buffer is mixed into the sound from Auss0 on
};

// Cut or copy the marked area. False when a copy was refused because the
// area is longer than the clip buffer (the error line was shown, nothing
// changed).
bool Ausschneiden(CutMode mode);
// Writes the clip buffer over the sound from Auss0 on.
void Ersetzen();
// Insert or mix the clip buffer at Auss0; does nothing at all unless the
// clip is shorter than the room behind Auss1.
void Einsetzen(InsertMode mode);
// Exchange the marked area with the same length at the column the user
// clicks next.
void SwapArea();
// Cut the marked area to the clip buffer and insert it at the column the
// user clicks next (a column after the area lands the length of the area
// further on, as the offset is taken before the cut).
void MoveArea();
// Exchange left and right bytes in the range the scope dialog chooses.
void SwapChannels();
// Silence the range the scope dialog chooses (start, end: the range it
// offers), by the erase rule of EraseToSilence.
void Loeschen(uint32_t start, uint32_t end);
