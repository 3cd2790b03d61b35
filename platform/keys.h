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

// Key codes the editor names.
namespace keycode {
constexpr uint32_t Backspace = 0x08, Tab = 0x09, Enter = 0x0D, CtrlX = 0x18, CtrlY = 0x19, CtrlZ = 0x1A, Esc = 0x1B;
constexpr uint32_t ShiftTab = 0x10F;
constexpr uint32_t F1 = 0x13B, F2 = 0x13C, F3 = 0x13D, F4 = 0x13E, F5 = 0x13F;
constexpr uint32_t F6 = 0x140, F7 = 0x141, F8 = 0x142, F9 = 0x143, F10 = 0x144;
constexpr uint32_t Home = 0x147, Left = 0x14B, Right = 0x14D;
constexpr uint32_t ShiftF6 = 0x159, ShiftF7 = 0x15A, ShiftF8 = 0x15B, ShiftF9 = 0x15C, ShiftF10 = 0x15D;
constexpr uint32_t CtrlLeft = 0x173, CtrlRight = 0x174;
constexpr uint32_t F11 = 0x185, F12 = 0x186, ShiftF11 = 0x187, ShiftF12 = 0x188;
}  // namespace keycode
