// The keyboard and its BIOS: turns key presses and typed characters into
// BIOS key words (scan code << 8 | character) in the type-ahead buffer, and
// keeps the shift-state bytes 0x417 and 0x418 of the BIOS data area.
//
// Which event makes a word:
// - keys without a character of their own (function keys, cursor keys, the
//   numeric keypad as cursor keys, grey keys) and Esc, Backspace, Tab and
//   Enter make their word on the key press, with the Shift, Ctrl or Alt
//   variant of the enhanced BIOS; a keypad that types digits (Num Lock) is
//   the host's business: it sends the digits as text and no key press;
// - character keys make their word on the key press only with Ctrl or the
//   left Alt held (Ctrl+X 0x2D18, Alt+X 0x2D00); otherwise their text event
//   does, so that any host layout types what it shows. The right Alt key is
//   AltGr for character keys: text typed with it is kept.
#pragma once

#include <cstdint>
#include <deque>

#include "machine/memory.h"
#include "machine/pc_keys.h"

namespace machine {

class Keyboard {
public:
    static constexpr size_t BufferSize = 16;  // key words held before the BIOS beeps and drops

    explicit Keyboard(Memory& memory);

    // A physical key went down or up. Modifier keys update the flag bytes;
    // Scroll Lock toggles bit 4 of 0x417 on each press. A key that has no
    // character (function, cursor, grey keys) or is pressed with Ctrl or Alt
    // queues its BIOS word, Shift/Ctrl/Alt variants as a PC BIOS gives them;
    // a character key alone queues nothing, its text event does.
    void key(PcKey key, bool down);
    // A typed character (code page 437): queues (scan code of the US key that
    // types it, or 0) << 8 | character. Control characters are ignored (their
    // keys make the word), and so is text typed while Ctrl or left Alt is
    // held (the key press made the Ctrl or Alt word already).
    void text(uint8_t cp437);

    bool key_waiting() const;  // int 16h AH 11h
    uint16_t read_key();       // int 16h AH 10h; call only when key_waiting()
    size_t pending() const;

private:
    // Keys held down, as the BIOS tracks them from make and break codes.
    struct Held {
        bool left_shift = false, right_shift = false;
        bool left_ctrl = false, right_ctrl = false;
        bool left_alt = false, right_alt = false;
        bool shift() const { return left_shift || right_shift; }
        bool ctrl() const { return left_ctrl || right_ctrl; }
        bool alt() const { return left_alt || right_alt; }
    };

    bool modifier_key(PcKey key, bool down);
    bool toggle_key(PcKey key, bool down);
    void update_flags();
    uint16_t word_for(PcKey key) const;
    void queue(uint16_t word);

    Memory& memory_;
    std::deque<uint16_t> buffer_;
    Held held_;
};

}  // namespace machine
