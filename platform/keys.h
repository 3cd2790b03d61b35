// The key reader: BIOS enhanced keyboard words turned into the program's key
// codes. A key with a character gives that character (1..255); a key whose
// character byte is 0 or E0h gives 0x100 + its scan code (F1 = 0x13B).
#pragma once

#include <cstdint>

// A key is waiting in the keyboard buffer (int 16h AH 11h).
bool KeyWaiting();
// Reads the next key, waiting for it (int 16h AH 10h), as a key code.
uint32_t ReadKey();
// The key code of a BIOS key word.
uint32_t KeyCode(uint16_t bios_word);
