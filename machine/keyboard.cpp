#include "machine/keyboard.h"

namespace machine {

namespace {

// 0x417: shift-state byte of the BIOS data area.
constexpr uint8_t RightShiftBit = 0x01;
constexpr uint8_t LeftShiftBit = 0x02;
constexpr uint8_t CtrlBit = 0x04;  // either Ctrl
constexpr uint8_t AltBit = 0x08;   // either Alt
// 0x418: keys held.
constexpr uint8_t LeftCtrlHeldBit = 0x01;
constexpr uint8_t LeftAltHeldBit = 0x02;
// Lock keys: state bit in 0x417 and held bit in 0x418 share their position.
constexpr uint8_t ScrollLockBit = 0x10;
constexpr uint8_t NumLockBit = 0x20;
constexpr uint8_t CapsLockBit = 0x40;

// Words of the enhanced BIOS (int 16h AH 10h) for keys that make one on the
// key press; 0 where the BIOS gives none.
struct KeyWords {
    PcKey key;
    uint16_t plain, shift, ctrl, alt;
};

constexpr KeyWords ControlKeys[] = {
    {PcKey::Esc, 0x011B, 0x011B, 0x011B, 0x0100},
    {PcKey::Backspace, 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
    {PcKey::Tab, 0x0F09, 0x0F00, 0x9400, 0xA500},
    {PcKey::Enter, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    {PcKey::KeypadEnter, 0xE00D, 0xE00D, 0xE00A, 0xA600},
    {PcKey::F1, 0x3B00, 0x5400, 0x5E00, 0x6800},
    {PcKey::F2, 0x3C00, 0x5500, 0x5F00, 0x6900},
    {PcKey::F3, 0x3D00, 0x5600, 0x6000, 0x6A00},
    {PcKey::F4, 0x3E00, 0x5700, 0x6100, 0x6B00},
    {PcKey::F5, 0x3F00, 0x5800, 0x6200, 0x6C00},
    {PcKey::F6, 0x4000, 0x5900, 0x6300, 0x6D00},
    {PcKey::F7, 0x4100, 0x5A00, 0x6400, 0x6E00},
    {PcKey::F8, 0x4200, 0x5B00, 0x6500, 0x6F00},
    {PcKey::F9, 0x4300, 0x5C00, 0x6600, 0x7000},
    {PcKey::F10, 0x4400, 0x5D00, 0x6700, 0x7100},
    {PcKey::F11, 0x8500, 0x8700, 0x8900, 0x8B00},
    {PcKey::F12, 0x8600, 0x8800, 0x8A00, 0x8C00},
    // Grey cursor block: character byte E0h.
    {PcKey::Home, 0x47E0, 0x47E0, 0x77E0, 0x9700},
    {PcKey::Up, 0x48E0, 0x48E0, 0x8DE0, 0x9800},
    {PcKey::PageUp, 0x49E0, 0x49E0, 0x84E0, 0x9900},
    {PcKey::Left, 0x4BE0, 0x4BE0, 0x73E0, 0x9B00},
    {PcKey::Right, 0x4DE0, 0x4DE0, 0x74E0, 0x9D00},
    {PcKey::End, 0x4FE0, 0x4FE0, 0x75E0, 0x9F00},
    {PcKey::Down, 0x50E0, 0x50E0, 0x91E0, 0xA000},
    {PcKey::PageDown, 0x51E0, 0x51E0, 0x76E0, 0xA100},
    {PcKey::Insert, 0x52E0, 0x52E0, 0x92E0, 0xA200},
    {PcKey::Delete, 0x53E0, 0x53E0, 0x93E0, 0xA300},
};

// Numeric keypad as cursor keys: words with character 0. When the keypad
// types digits (Num Lock on, or Shift), the host sends them as text and no
// key press, so those variants make no word here.
constexpr KeyWords KeypadKeys[] = {
    {PcKey::Keypad7, 0x4700, 0, 0x7700, 0},      {PcKey::Keypad8, 0x4800, 0, 0x8D00, 0},
    {PcKey::Keypad9, 0x4900, 0, 0x8400, 0},      {PcKey::Keypad4, 0x4B00, 0, 0x7300, 0},
    {PcKey::Keypad5, 0x4C00, 0, 0x8F00, 0},      {PcKey::Keypad6, 0x4D00, 0, 0x7400, 0},
    {PcKey::Keypad1, 0x4F00, 0, 0x7500, 0},      {PcKey::Keypad2, 0x5000, 0, 0x9100, 0},
    {PcKey::Keypad3, 0x5100, 0, 0x7600, 0},      {PcKey::Keypad0, 0x5200, 0, 0x9200, 0},
    {PcKey::KeypadPeriod, 0x5300, 0, 0x9300, 0},
};

// Character keys of the US layout: what they type, and their Ctrl and Alt
// words (0: none). The keypad operators come after the main block, so a
// typed character takes the main block's scan code.
struct CharacterKey {
    PcKey key;
    char normal, shifted;
    uint16_t ctrl, alt;
};

constexpr CharacterKey CharacterKeys[] = {
    {PcKey::Digit1, '1', '!', 0, 0x7800},
    {PcKey::Digit2, '2', '@', 0x0300, 0x7900},
    {PcKey::Digit3, '3', '#', 0, 0x7A00},
    {PcKey::Digit4, '4', '$', 0, 0x7B00},
    {PcKey::Digit5, '5', '%', 0, 0x7C00},
    {PcKey::Digit6, '6', '^', 0x071E, 0x7D00},
    {PcKey::Digit7, '7', '&', 0, 0x7E00},
    {PcKey::Digit8, '8', '*', 0, 0x7F00},
    {PcKey::Digit9, '9', '(', 0, 0x8000},
    {PcKey::Digit0, '0', ')', 0, 0x8100},
    {PcKey::Minus, '-', '_', 0x0C1F, 0x8200},
    {PcKey::Equals, '=', '+', 0, 0x8300},
    {PcKey::Q, 'q', 'Q', 0x1011, 0x1000},
    {PcKey::W, 'w', 'W', 0x1117, 0x1100},
    {PcKey::E, 'e', 'E', 0x1205, 0x1200},
    {PcKey::R, 'r', 'R', 0x1312, 0x1300},
    {PcKey::T, 't', 'T', 0x1414, 0x1400},
    {PcKey::Y, 'y', 'Y', 0x1519, 0x1500},
    {PcKey::U, 'u', 'U', 0x1615, 0x1600},
    {PcKey::I, 'i', 'I', 0x1709, 0x1700},
    {PcKey::O, 'o', 'O', 0x180F, 0x1800},
    {PcKey::P, 'p', 'P', 0x1910, 0x1900},
    {PcKey::LeftBracket, '[', '{', 0x1A1B, 0x1A00},
    {PcKey::RightBracket, ']', '}', 0x1B1D, 0x1B00},
    {PcKey::A, 'a', 'A', 0x1E01, 0x1E00},
    {PcKey::S, 's', 'S', 0x1F13, 0x1F00},
    {PcKey::D, 'd', 'D', 0x2004, 0x2000},
    {PcKey::F, 'f', 'F', 0x2106, 0x2100},
    {PcKey::G, 'g', 'G', 0x2207, 0x2200},
    {PcKey::H, 'h', 'H', 0x2308, 0x2300},
    {PcKey::J, 'j', 'J', 0x240A, 0x2400},
    {PcKey::K, 'k', 'K', 0x250B, 0x2500},
    {PcKey::L, 'l', 'L', 0x260C, 0x2600},
    {PcKey::Semicolon, ';', ':', 0, 0x2700},
    {PcKey::Quote, '\'', '"', 0, 0x2800},
    {PcKey::Backquote, '`', '~', 0, 0x2900},
    {PcKey::Backslash, '\\', '|', 0x2B1C, 0x2B00},
    {PcKey::Z, 'z', 'Z', 0x2C1A, 0x2C00},
    {PcKey::X, 'x', 'X', 0x2D18, 0x2D00},
    {PcKey::C, 'c', 'C', 0x2E03, 0x2E00},
    {PcKey::V, 'v', 'V', 0x2F16, 0x2F00},
    {PcKey::B, 'b', 'B', 0x3002, 0x3000},
    {PcKey::N, 'n', 'N', 0x310E, 0x3100},
    {PcKey::M, 'm', 'M', 0x320D, 0x3200},
    {PcKey::Comma, ',', '<', 0, 0x3300},
    {PcKey::Period, '.', '>', 0, 0x3400},
    {PcKey::Slash, '/', '?', 0, 0x3500},
    {PcKey::Space, ' ', ' ', 0x3920, 0x3920},
    {PcKey::KeypadMinus, '-', '-', 0x8E00, 0x4A00},
    {PcKey::KeypadPlus, '+', '+', 0x9000, 0x4E00},
    {PcKey::KeypadMultiply, '*', '*', 0x9600, 0x3700},
    {PcKey::KeypadDivide, '/', '/', 0x9500, 0xA400},
};

template <typename Table>
auto find_key(const Table& table, PcKey key) -> decltype(&table[0])
{
    for (const auto& entry : table)
        if (entry.key == key) return &entry;
    return nullptr;
}

uint8_t us_scan_code(uint8_t character)
{
    for (const auto& entry : CharacterKeys)
        if (entry.normal == character || entry.shifted == character) return scan_code(entry.key);
    return 0;
}

uint8_t lock_bit(PcKey key)
{
    switch (key) {
    case PcKey::ScrollLock: return ScrollLockBit;
    case PcKey::NumLock: return NumLockBit;
    case PcKey::CapsLock: return CapsLockBit;
    default: return 0;
    }
}

}  // namespace

Keyboard::Keyboard(Memory& memory)
    : memory_(memory)
{
    update_flags();
}

void Keyboard::key(PcKey key, bool down)
{
    if (modifier_key(key, down) || toggle_key(key, down) || !down) return;
    if (const uint16_t word = word_for(key)) queue(word);
}

void Keyboard::text(uint8_t cp437)
{
    if (cp437 < 0x20 || held_.ctrl() || held_.left_alt) return;
    queue(static_cast<uint16_t>(us_scan_code(cp437) << 8 | cp437));
}

bool Keyboard::key_waiting() const { return !buffer_.empty(); }

uint16_t Keyboard::read_key()
{
    if (buffer_.empty()) return 0;
    const uint16_t word = buffer_.front();
    buffer_.pop_front();
    return word;
}

size_t Keyboard::pending() const { return buffer_.size(); }

// Shift, Ctrl and Alt: held state and the flag bits built from it.
bool Keyboard::modifier_key(PcKey key, bool down)
{
    switch (key) {
    case PcKey::LeftShift: held_.left_shift = down; break;
    case PcKey::RightShift: held_.right_shift = down; break;
    case PcKey::LeftCtrl: held_.left_ctrl = down; break;
    case PcKey::RightCtrl: held_.right_ctrl = down; break;
    case PcKey::LeftAlt: held_.left_alt = down; break;
    case PcKey::RightAlt: held_.right_alt = down; break;
    default: return false;
    }
    update_flags();
    return true;
}

// Scroll, Num and Caps Lock toggle their state in 0x417 on a press. The held
// bit in 0x418 keeps the typematic repeat of a held key from toggling again.
bool Keyboard::toggle_key(PcKey key, bool down)
{
    const uint8_t bit = lock_bit(key);
    if (bit == 0) return false;
    const uint8_t held = memory_.read(Memory::KeyFlags1);
    if (down && !(held & bit)) memory_.write(Memory::KeyFlags0, memory_.read(Memory::KeyFlags0) ^ bit);
    memory_.write(Memory::KeyFlags1, down ? (held | bit) : (held & ~bit));
    return true;
}

void Keyboard::update_flags()
{
    uint8_t flags0 = memory_.read(Memory::KeyFlags0) & ~(RightShiftBit | LeftShiftBit | CtrlBit | AltBit);
    if (held_.right_shift) flags0 |= RightShiftBit;
    if (held_.left_shift) flags0 |= LeftShiftBit;
    if (held_.ctrl()) flags0 |= CtrlBit;
    if (held_.alt()) flags0 |= AltBit;
    memory_.write(Memory::KeyFlags0, flags0);

    uint8_t flags1 = memory_.read(Memory::KeyFlags1) & ~(LeftCtrlHeldBit | LeftAltHeldBit);
    if (held_.left_ctrl) flags1 |= LeftCtrlHeldBit;
    if (held_.left_alt) flags1 |= LeftAltHeldBit;
    memory_.write(Memory::KeyFlags1, flags1);
}

// The word a key press makes, 0 for none. Alt takes precedence over Ctrl,
// Ctrl over Shift, as in the BIOS.
uint16_t Keyboard::word_for(PcKey key) const
{
    const KeyWords* words = find_key(ControlKeys, key);
    if (!words) words = find_key(KeypadKeys, key);
    if (words) {
        if (held_.alt()) return words->alt;
        if (held_.ctrl()) return words->ctrl;
        return held_.shift() ? words->shift : words->plain;
    }
    const CharacterKey* character = find_key(CharacterKeys, key);
    if (!character) return 0;
    if (held_.left_alt) return character->alt;
    return held_.ctrl() ? character->ctrl : 0;
}

void Keyboard::queue(uint16_t word)
{
    if (buffer_.size() < BufferSize) buffer_.push_back(word);
}

}  // namespace machine
