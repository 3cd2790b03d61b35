// Keys of a PC keyboard, named by their set-1 scan code. Keys of the grey
// block, which the keyboard sends with an E0h prefix, carry 0xE000.
#pragma once

#include <cstdint>

namespace machine {

enum class PcKey : uint16_t {
    Esc = 0x01, Digit1 = 0x02, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    Minus = 0x0C, Equals = 0x0D, Backspace = 0x0E, Tab = 0x0F,
    Q = 0x10, W, E, R, T, Y, U, I, O, P, LeftBracket = 0x1A, RightBracket = 0x1B,
    Enter = 0x1C, LeftCtrl = 0x1D,
    A = 0x1E, S, D, F, G, H, J, K, L, Semicolon = 0x27, Quote = 0x28, Backquote = 0x29,
    LeftShift = 0x2A, Backslash = 0x2B,
    Z = 0x2C, X, C, V, B, N, M, Comma = 0x33, Period = 0x34, Slash = 0x35, RightShift = 0x36,
    KeypadMultiply = 0x37, LeftAlt = 0x38, Space = 0x39, CapsLock = 0x3A,
    F1 = 0x3B, F2, F3, F4, F5, F6, F7, F8, F9, F10,
    NumLock = 0x45, ScrollLock = 0x46,
    Keypad7 = 0x47, Keypad8, Keypad9, KeypadMinus = 0x4A, Keypad4 = 0x4B, Keypad5, Keypad6,
    KeypadPlus = 0x4E, Keypad1 = 0x4F, Keypad2, Keypad3, Keypad0 = 0x52, KeypadPeriod = 0x53,
    F11 = 0x57, F12 = 0x58,
    KeypadEnter = 0xE01C, RightCtrl = 0xE01D, KeypadDivide = 0xE035, RightAlt = 0xE038,
    Home = 0xE047, Up = 0xE048, PageUp = 0xE049, Left = 0xE04B, Right = 0xE04D,
    End = 0xE04F, Down = 0xE050, PageDown = 0xE051, Insert = 0xE052, Delete = 0xE053,
};

inline uint8_t scan_code(PcKey key) { return static_cast<uint8_t>(static_cast<uint16_t>(key) & 0xFF); }
inline bool is_grey(PcKey key) { return (static_cast<uint16_t>(key) & 0xE000) == 0xE000; }

}  // namespace machine
