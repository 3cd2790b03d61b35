/*
 * Maps host keys to PC keys by physical position, so a key gives the PC key at the same place
 * whatever the host layout. pc_key_for tries three contiguous scan-code ranges first: letters A–Z,
 * digits 1–9 and F1–F10. Each range is turned into a PcKey by adding its distance from the range's
 * first key. Every other key goes through a linear search of Table. Letters need letter_key
 * because SDL numbers them alphabetically, while the PcKey letters are taken to run along each
 * keyboard row.
 */
#include "host/sdl_keys.h"

#include <array>
#include <utility>

namespace host {

using machine::PcKey;

namespace {

// Keys whose SDL scan codes do not run in PC order.
constexpr std::pair<SDL_Scancode, PcKey> Table[] = {
    {SDL_SCANCODE_GRAVE, PcKey::ScrollLock},
    {SDL_SCANCODE_SCROLLLOCK, PcKey::ScrollLock},
    {SDL_SCANCODE_ESCAPE, PcKey::Esc},
    {SDL_SCANCODE_0, PcKey::Digit0},
    {SDL_SCANCODE_MINUS, PcKey::Minus},
    {SDL_SCANCODE_EQUALS, PcKey::Equals},
    {SDL_SCANCODE_BACKSPACE, PcKey::Backspace},
    {SDL_SCANCODE_TAB, PcKey::Tab},
    {SDL_SCANCODE_LEFTBRACKET, PcKey::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, PcKey::RightBracket},
    {SDL_SCANCODE_RETURN, PcKey::Enter},
    {SDL_SCANCODE_LCTRL, PcKey::LeftCtrl},
    {SDL_SCANCODE_SEMICOLON, PcKey::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, PcKey::Quote},
    {SDL_SCANCODE_LSHIFT, PcKey::LeftShift},
    {SDL_SCANCODE_BACKSLASH, PcKey::Backslash},
    {SDL_SCANCODE_NONUSBACKSLASH, PcKey::Backslash},
    {SDL_SCANCODE_COMMA, PcKey::Comma},
    {SDL_SCANCODE_PERIOD, PcKey::Period},
    {SDL_SCANCODE_SLASH, PcKey::Slash},
    {SDL_SCANCODE_RSHIFT, PcKey::RightShift},
    {SDL_SCANCODE_KP_MULTIPLY, PcKey::KeypadMultiply},
    {SDL_SCANCODE_LALT, PcKey::LeftAlt},
    {SDL_SCANCODE_SPACE, PcKey::Space},
    {SDL_SCANCODE_CAPSLOCK, PcKey::CapsLock},
    {SDL_SCANCODE_NUMLOCKCLEAR, PcKey::NumLock},
    {SDL_SCANCODE_F11, PcKey::F11},
    {SDL_SCANCODE_F12, PcKey::F12},
    {SDL_SCANCODE_KP_7, PcKey::Keypad7},
    {SDL_SCANCODE_KP_8, PcKey::Keypad8},
    {SDL_SCANCODE_KP_9, PcKey::Keypad9},
    {SDL_SCANCODE_KP_MINUS, PcKey::KeypadMinus},
    {SDL_SCANCODE_KP_4, PcKey::Keypad4},
    {SDL_SCANCODE_KP_5, PcKey::Keypad5},
    {SDL_SCANCODE_KP_6, PcKey::Keypad6},
    {SDL_SCANCODE_KP_PLUS, PcKey::KeypadPlus},
    {SDL_SCANCODE_KP_1, PcKey::Keypad1},
    {SDL_SCANCODE_KP_2, PcKey::Keypad2},
    {SDL_SCANCODE_KP_3, PcKey::Keypad3},
    {SDL_SCANCODE_KP_0, PcKey::Keypad0},
    {SDL_SCANCODE_KP_PERIOD, PcKey::KeypadPeriod},
    {SDL_SCANCODE_KP_ENTER, PcKey::KeypadEnter},
    {SDL_SCANCODE_RCTRL, PcKey::RightCtrl},
    {SDL_SCANCODE_KP_DIVIDE, PcKey::KeypadDivide},
    {SDL_SCANCODE_HOME, PcKey::Home},
    {SDL_SCANCODE_UP, PcKey::Up},
    {SDL_SCANCODE_PAGEUP, PcKey::PageUp},
    {SDL_SCANCODE_LEFT, PcKey::Left},
    {SDL_SCANCODE_RIGHT, PcKey::Right},
    {SDL_SCANCODE_END, PcKey::End},
    {SDL_SCANCODE_DOWN, PcKey::Down},
    {SDL_SCANCODE_PAGEDOWN, PcKey::PageDown},
    {SDL_SCANCODE_INSERT, PcKey::Insert},
    {SDL_SCANCODE_DELETE, PcKey::Delete},
};

// Rows of letter keys as a US keyboard lays them out.
constexpr const char* LetterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
// The PcKey of each row's first letter, matching LetterRows row by row.
constexpr PcKey LetterRowStarts[] = {PcKey::Q, PcKey::A, PcKey::Z};

// Counts on the PcKey values being consecutive from first for at least by steps.
PcKey offset(PcKey first, int by) { return static_cast<PcKey>(static_cast<uint16_t>(first) + by); }

// Example: SDL_SCANCODE_E gives 'e', found at index 2 of "qwertyuiop", so the result is
// offset(PcKey::Q, 2). Only the A..Z range calls this, and the three rows hold each of the 26
// letters once, so every call finds its letter.
std::optional<PcKey> letter_key(SDL_Scancode scancode)
{
    const char letter = static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
    // The row count of 3 must match LetterRows and LetterRowStarts.
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; LetterRows[row][i] != 0; ++i) {
            if (LetterRows[row][i] == letter) return offset(LetterRowStarts[row], i);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<PcKey> pc_key_for(SDL_Scancode scancode)
{
    // Both ranges are inclusive, and each bound is checked against the scan code before the
    // subtraction.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return letter_key(scancode);
    // SDL numbers 0 after 9, so 0 falls outside this range and is looked up in Table as Digit0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return offset(PcKey::Digit1, scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10)
        return offset(PcKey::F1, scancode - SDL_SCANCODE_F1);
    // Two host keys may map to one PC key, as Grave and Scroll Lock do. A key matching no range
    // and no entry, such as Right Alt, yields nothing.
    for (const auto& [sdl, pc] : Table) {
        if (sdl == scancode) return pc;
    }
    return std::nullopt;
}

// SDL numbers the keypad digits 1 through 9 and then 0 in one run, so the range KP_1..KP_0 holds
// all ten digits.
bool is_keypad_number(SDL_Scancode scancode)
{
    return (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) || scancode == SDL_SCANCODE_KP_PERIOD;
}

}  // namespace host
