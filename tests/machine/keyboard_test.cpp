/*
 * Checks how Keyboard turns host key events and typed characters into queued BIOS key words, and
 * how it keeps the modifier and lock bits in the two flag bytes of the Memory it is built on.
 * Tests drive it through key(press or release) and text(character), then read results back through
 * pending, key_waiting and read_key, or straight from memory. The free function KeyCode maps a
 * queued word to the editor's key code. press() holds modifiers around a single stroke, and
 * word_of drains the queue so that each case starts from an empty buffer.
 */
#include "machine/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"

using machine::Keyboard;
using machine::Memory;
using machine::PcKey;

namespace {

// One key stroke: modifiers held around either a key press or a typed
// character (text 0 means "no text").
struct Stroke {
    std::vector<PcKey> modifiers;
    // Ignored whenever text is non-zero, because press then sends the character instead of the
    // key.
    PcKey key;
    uint8_t text;
};

Stroke key(PcKey key, std::vector<PcKey> modifiers = {}) { return {std::move(modifiers), key, 0}; }
// PcKey::Space is only a filler here; typed(0) would make text 0, and press would then press Space
// instead of typing.
Stroke typed(uint8_t character) { return {{}, PcKey::Space, character}; }

// Modifiers go down before the stroke and come up after it, so the keyboard sees them held while
// the key or character arrives; a key stroke is a press followed by its release.
void press(Keyboard& keyboard, const Stroke& stroke)
{
    for (PcKey modifier : stroke.modifiers) keyboard.key(modifier, true);
    if (stroke.text) {
        keyboard.text(stroke.text);
    } else {
        keyboard.key(stroke.key, true);
        keyboard.key(stroke.key, false);
    }
    for (PcKey modifier : stroke.modifiers) keyboard.key(modifier, false);
}

class KeyboardTest : public ::testing::Test {
protected:
    Memory memory;
    Keyboard keyboard{memory};

    // The one word a stroke queues (0 when it queues none or more than one).
    uint16_t word_of(const Stroke& stroke)
    {
        // Whatever the stroke queued is drained when the count is not exactly one, so a bad case
        // cannot leak words into the next table entry.
        press(keyboard, stroke);
        if (keyboard.pending() != 1) {
            while (keyboard.key_waiting()) keyboard.read_key();
            return 0;
        }
        return keyboard.read_key();
    }
    // The flag bytes are read from memory as the keyboard leaves them; the tests below pin the bit
    // layout, for example 0x04 in KeyFlags0 for either Ctrl and 0x01 in KeyFlags1 for the left
    // one.
    uint8_t flags0() const { return memory.read(Memory::KeyFlags0); }
    uint8_t flags1() const { return memory.read(Memory::KeyFlags1); }
};

struct KeyTableCase {
    const char* name;
    Stroke stroke;
    uint16_t bios_word;  // 0: not checked
    // The table expects KeyCode to give the low byte of the word, unless that byte is 0 or 0xE0;
    // then it gives 0x100 plus the scan byte: 0x3B00 gives 0x13B, 0x47E0 gives 0x147, 0x0E7F gives
    // 0x7F and 0xE00D gives 0x0D.
    uint32_t key_code;
};

// Left keys are the default; a few entries use the right ones to show that either side gives the
// same word.
const PcKey Shift = PcKey::LeftShift;
const PcKey Ctrl = PcKey::LeftCtrl;
const PcKey Alt = PcKey::LeftAlt;

// Every key of the editor's key table, and the BIOS word it comes from.
const KeyTableCase KeyTable[] = {
    {"Backspace", key(PcKey::Backspace), 0x0E08, 0x08},
    {"Tab", key(PcKey::Tab), 0x0F09, 0x09},
    {"Shift+Tab", key(PcKey::Tab, {Shift}), 0x0F00, 0x10F},
    {"Enter", key(PcKey::Enter), 0x1C0D, 0x0D},
    {"Keypad Enter", key(PcKey::KeypadEnter), 0xE00D, 0x0D},
    {"Ctrl+X", key(PcKey::X, {Ctrl}), 0x2D18, 0x18},
    {"Space", typed(' '), 0x3920, 0x20},
    {"1", typed('1'), 0x0231, '1'},
    {"!", typed('!'), 0x0221, '!'},
    {"2", typed('2'), 0x0332, '2'},
    {"double quote", typed('"'), 0x2822, '"'},
    {"4", typed('4'), 0x0534, '4'},
    {"5", typed('5'), 0x0635, '5'},
    {"$", typed('$'), 0x0524, '$'},
    {"%", typed('%'), 0x0625, '%'},
    {"Q", typed('Q'), 0x1051, 'Q'},
    {"q", typed('q'), 0x1071, 'q'},
    {"F1", key(PcKey::F1), 0x3B00, 0x13B},
    {"F2", key(PcKey::F2), 0x3C00, 0x13C},
    {"F3", key(PcKey::F3), 0x3D00, 0x13D},
    {"F4", key(PcKey::F4), 0x3E00, 0x13E},
    {"F5", key(PcKey::F5), 0x3F00, 0x13F},
    {"F6", key(PcKey::F6), 0x4000, 0x140},
    {"F7", key(PcKey::F7), 0x4100, 0x141},
    {"F8", key(PcKey::F8), 0x4200, 0x142},
    {"F9", key(PcKey::F9), 0x4300, 0x143},
    {"F10", key(PcKey::F10), 0x4400, 0x144},
    {"Shift+F6", key(PcKey::F6, {Shift}), 0x5900, 0x159},
    {"Shift+F7", key(PcKey::F7, {Shift}), 0x5A00, 0x15A},
    {"Shift+F8", key(PcKey::F8, {PcKey::RightShift}), 0x5B00, 0x15B},
    {"Shift+F9", key(PcKey::F9, {Shift}), 0x5C00, 0x15C},
    {"Shift+F10", key(PcKey::F10, {Shift}), 0x5D00, 0x15D},
    {"F11", key(PcKey::F11), 0x8500, 0x185},
    {"F12", key(PcKey::F12), 0x8600, 0x186},
    {"Shift+F11", key(PcKey::F11, {Shift}), 0x8700, 0x187},
    {"Shift+F12", key(PcKey::F12, {Shift}), 0x8800, 0x188},
    {"Home", key(PcKey::Home), 0x47E0, 0x147},
    {"Keypad Home", key(PcKey::Keypad7), 0x4700, 0x147},
    {"Left", key(PcKey::Left), 0x4BE0, 0x14B},
    {"Keypad Left", key(PcKey::Keypad4), 0x4B00, 0x14B},
    {"Right", key(PcKey::Right), 0x4DE0, 0x14D},
    {"Keypad Right", key(PcKey::Keypad6), 0x4D00, 0x14D},
    {"Ctrl+Left", key(PcKey::Left, {Ctrl}), 0x73E0, 0x173},
    {"Ctrl+Keypad Left", key(PcKey::Keypad4, {PcKey::RightCtrl}), 0x7300, 0x173},
    {"Ctrl+Right", key(PcKey::Right, {Ctrl}), 0x74E0, 0x174},
    {"Ctrl+Keypad Right", key(PcKey::Keypad6, {Ctrl}), 0x7400, 0x174},
    // Other variants a BIOS gives.
    {"Esc", key(PcKey::Esc), 0x011B, 0x1B},
    {"Shift+F1", key(PcKey::F1, {Shift}), 0x5400, 0x154},
    {"Ctrl+F1", key(PcKey::F1, {Ctrl}), 0x5E00, 0x15E},
    {"Alt+F1", key(PcKey::F1, {Alt}), 0x6800, 0x168},
    {"Ctrl+F11", key(PcKey::F11, {Ctrl}), 0x8900, 0x189},
    {"Alt+F12", key(PcKey::F12, {PcKey::RightAlt}), 0x8C00, 0x18C},
    {"Alt+X", key(PcKey::X, {Alt}), 0x2D00, 0x12D},
    {"Alt+1", key(PcKey::Digit1, {Alt}), 0x7800, 0x178},
    {"Ctrl+Shift+X", key(PcKey::X, {Ctrl, Shift}), 0x2D18, 0x18},
    {"Ctrl+Backspace", key(PcKey::Backspace, {Ctrl}), 0x0E7F, 0x7F},
    {"u umlaut", typed(0x81), 0x0081, 0x81},
};

TEST_F(KeyboardTest, EveryKeyOfTheKeyTableGivesItsCode)
{
    for (const KeyTableCase& entry : KeyTable) {
        SCOPED_TRACE(entry.name);
        // The stroke's word is checked against bios_word and then mapped through KeyCode, so a
        // wrong word usually fails both expectations.
        const uint16_t word = word_of(entry.stroke);
        if (entry.bios_word) {
            EXPECT_EQ(word, entry.bios_word);
        }
        EXPECT_EQ(KeyCode(word), entry.key_code);
    }
}

TEST_F(KeyboardTest, LettersOfTheKeyTableTypeThemselves)
{
    for (char letter : std::string("aAbBcCdDeEhHlLmMoOrRsStTuUxXyzZ")) {
        SCOPED_TRACE(letter);
        EXPECT_EQ(KeyCode(word_of(typed(letter))), static_cast<uint32_t>(letter));
    }
    // The high byte is the X key's scan code 0x2D, the same one Alt+X queues as 0x2D00; the low
    // byte is the character.
    EXPECT_EQ(word_of(typed('x')), 0x2D78);  // scan code of the X key
    EXPECT_EQ(word_of(typed('Z')), 0x2C5A);
}

TEST_F(KeyboardTest, CharacterKeysAloneAndModifiersQueueNothing)
{
    // X, Space and Digit1 make characters only through text(), so pressing them alone queues
    // nothing, and neither do the modifier and lock keys.
    for (PcKey quiet : {PcKey::X, PcKey::Space, PcKey::Digit1, PcKey::LeftShift, PcKey::RightCtrl, PcKey::LeftAlt,
                        PcKey::ScrollLock, PcKey::NumLock, PcKey::CapsLock}) {
        keyboard.key(quiet, true);
        keyboard.key(quiet, false);
    }
    keyboard.key(PcKey::F1, false);  // a release makes no word either
    EXPECT_FALSE(keyboard.key_waiting());
    EXPECT_EQ(keyboard.pending(), 0u);
}

TEST_F(KeyboardTest, TextWithCtrlOrAltIsLeftToTheKeyButAltGrTypes)
{
    keyboard.key(PcKey::LeftCtrl, true);
    keyboard.text('x');  // a host that also sends the letter: Ctrl+X was made by the key
    keyboard.key(PcKey::LeftCtrl, false);
    keyboard.key(PcKey::LeftAlt, true);
    keyboard.text('x');
    keyboard.key(PcKey::LeftAlt, false);
    // 0x0D as text is dropped because Enter already queues 0x1C0D from its key.
    keyboard.text(0x0D);  // control characters come from their keys
    EXPECT_EQ(keyboard.pending(), 0u);

    keyboard.key(PcKey::RightAlt, true);  // AltGr+Q types '@' on some layouts
    keyboard.key(PcKey::Q, true);
    keyboard.text('@');
    EXPECT_EQ(keyboard.pending(), 1u);
    // The scan byte is 0x03, the same as in the '2' row (0x0332), not the Q key's; the character
    // decides the word.
    EXPECT_EQ(keyboard.read_key(), 0x0340);
}

TEST_F(KeyboardTest, LeftCtrlSetsItsOwnBitAndEitherCtrlTheSharedOne)
{
    keyboard.key(PcKey::LeftCtrl, true);
    // Left Ctrl sets bit 0x01 of KeyFlags1 and the shared bit 0x04 of KeyFlags0; the shared bit
    // stays set until both Ctrl keys are up.
    EXPECT_EQ(flags1() & 0x01, 0x01);
    EXPECT_EQ(flags0() & 0x04, 0x04);
    keyboard.key(PcKey::RightCtrl, true);
    keyboard.key(PcKey::LeftCtrl, false);
    EXPECT_EQ(flags1() & 0x01, 0x00);  // the engines stop only on the left key
    EXPECT_EQ(flags0() & 0x04, 0x04);  // the right one is still down
    keyboard.key(PcKey::RightCtrl, false);
    EXPECT_EQ(flags0() & 0x04, 0x00);

    keyboard.key(PcKey::LeftShift, true);
    keyboard.key(PcKey::RightShift, true);
    keyboard.key(PcKey::LeftAlt, true);
    // 0x0B is Alt 0x08 together with both shift bits, 0x02 and 0x01.
    EXPECT_EQ(flags0() & 0x0F, 0x0B);
    // Only left Alt's 0x02 is set, because left Ctrl was released earlier.
    EXPECT_EQ(flags1() & 0x03, 0x02);
}

TEST_F(KeyboardTest, ScrollLockTogglesOncePerPress)
{
    keyboard.key(PcKey::ScrollLock, true);
    // KeyFlags0 bit 0x10 is the toggled Scroll Lock state and KeyFlags1 bit 0x10 is whether the
    // key is held; the held bit is what stops a repeat from toggling again.
    EXPECT_EQ(flags0() & 0x10, 0x10);
    EXPECT_EQ(flags1() & 0x10, 0x10);
    keyboard.key(PcKey::ScrollLock, true);  // typematic repeat of the held key
    EXPECT_EQ(flags0() & 0x10, 0x10);
    keyboard.key(PcKey::ScrollLock, false);
    EXPECT_EQ(flags1() & 0x10, 0x00);
    EXPECT_EQ(flags0() & 0x10, 0x10);

    keyboard.key(PcKey::ScrollLock, true);
    keyboard.key(PcKey::ScrollLock, false);
    EXPECT_EQ(flags0() & 0x10, 0x00);

    // The program clears or sets the state itself; the next press toggles
    // what it finds, and the other keys leave it alone.
    memory.write(Memory::KeyFlags0, 0x10);
    keyboard.key(PcKey::LeftCtrl, true);
    // 0x14 is the Scroll Lock state 0x10 written by the program, kept, plus Ctrl 0x04.
    EXPECT_EQ(flags0(), 0x14);
    keyboard.key(PcKey::ScrollLock, true);
    EXPECT_EQ(flags0() & 0x10, 0x00);

    keyboard.key(PcKey::CapsLock, true);  // the other lock keys keep their own bits
    keyboard.key(PcKey::NumLock, true);
    // Caps 0x40 and Num 0x20 toggle on while Scroll 0x10 stays off; in KeyFlags1 all three keys
    // are held, because Scroll Lock was never released after the press above.
    EXPECT_EQ(flags0() & 0x70, 0x60);
    EXPECT_EQ(flags1() & 0x70, 0x70);
}

TEST_F(KeyboardTest, FullBufferDropsFurtherKeys)
{
    const std::string typed_text = "abcdefghijklmnopqrst";  // 20 keys
    for (char c : typed_text) keyboard.text(c);
    keyboard.key(PcKey::F1, true);
    // Later keys are dropped, not earlier ones: the queue stops at BufferSize, and the first
    // BufferSize characters come back in typing order.
    EXPECT_EQ(keyboard.pending(), Keyboard::BufferSize);
    for (size_t i = 0; i < Keyboard::BufferSize; ++i) EXPECT_EQ(keyboard.read_key() & 0xFF, typed_text[i]);
    EXPECT_FALSE(keyboard.key_waiting());
    keyboard.text('z');  // room again once read
    // The buffer has been emptied by the reads, so the word is 'z' 0x7A with the scan code 0x2C,
    // as for 'Z'.
    EXPECT_EQ(keyboard.read_key(), 0x2C7A);
}

}  // namespace
