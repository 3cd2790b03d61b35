// The keyboard and its BIOS: turns key presses and typed characters into
// BIOS key words (scan code << 8 | character) in the type-ahead buffer, and
// keeps the shift-state bytes 0x417 and 0x418 of the BIOS data area.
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
    // types it, or 0) << 8 | character.
    void text(uint8_t cp437);

    bool key_waiting() const;  // int 16h AH 11h
    uint16_t read_key();       // int 16h AH 10h; call only when key_waiting()
    size_t pending() const;

private:
    Memory& memory_;
    std::deque<uint16_t> buffer_;
    // ... modifier state as the implementation needs
};

}  // namespace machine
