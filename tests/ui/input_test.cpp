// Text output through the BIOS, the input line and the mouse wrappers.
#include <cstring>

#include "machine/mouse_driver.h"
#include "platform/pc.h"
#include "tests/ui/screen_fixture.h"
#include "ui/mouse.h"
#include "ui/text.h"

namespace {

using machine::PcKey;

// Each edit() queues its whole key script before Input runs, so Input finds the keys already
// waiting when it polls; every script ends in Enter or Escape so that Input returns.
class InputTest : public ScreenTest {
protected:
    // Queues keys: printable characters as typed text; Enter (\r), Escape
    // (\x1b), Backspace (\b) and Tab (\t) as key presses, '<' and '>' as the
    // arrow keys, '1' as F1.
    void keys(const std::string& script)
    {
        // Because of this mapping, the characters '<', '>' and '1' can never be typed as text
        // through keys().
        for (char ch : script) {
            switch (ch) {
            case '<': press(PcKey::Left); break;
            case '>': press(PcKey::Right); break;
            case '1': press(PcKey::F1); break;
            case '\r': press(PcKey::Enter); break;
            case '\x1b': press(PcKey::Esc); break;
            case '\b': press(PcKey::Backspace); break;
            case '\t': press(PcKey::Tab); break;
            // The cast to uint8_t keeps bytes above 7Fh, such as '\x81', as their code page 437
            // value instead of a negative char.
            default: machine.post_text(static_cast<uint8_t>(ch)); break;
            }
        }
        // Makes all of the posted keys and text visible to the program at once, before Input
        // starts reading them.
        machine.apply_posted_input();
    }
    void press(PcKey key)
    {
        // A press followed by its release, so each script character is one complete keystroke.
        machine.post_key(key, true);
        machine.post_key(key, false);
    }

    // Runs Input on a copy of `text` at (10, 3); returns the result and the text.
    std::pair<int, std::string> edit(const std::string& text, const std::string& script)
    {
        // strncpy pads the rest of the 63 bytes with zeros, so a shorter text leaves no tail from
        // an earlier call, and the last byte stays the terminator.
        std::strncpy(buffer, text.c_str(), sizeof buffer - 1);
        keys(script);
        // The field length is the text's own size, so Input edits exactly those cells and never
        // writes past them.
        const int result = Input(Column, Row, buffer, static_cast<uint8_t>(text.size()));
        // The buffer is read back whatever the result, which is how the Escape test sees edits
        // that were made before it.
        return {result, buffer};
    }

    // A cell holding the XOR cursor block over a blank: all pixels colour 7.
    bool cursor_block_at(int col) { return count(col * 8, Row * 16, col * 8 + 7, Row * 16 + 15, 7) == 128; }

    // Text cell coordinates: the cell at column c covers pixels c*8 to c*8+7 and rows Row*16 to
    // Row*16+15.
    static constexpr int Column = 10, Row = 3;
    char buffer[64] = {};
};

TEST_F(InputTest, TypingOverwritesFromTheStartAndEnterAccepts)
{
    const auto [result, text] = edit("abc   ", "XY\r");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(text, "XYc   ");
    EXPECT_EQ(text_at(Column, Row, 6), "XYc   ");
    EXPECT_FALSE(cursor_block_at(Column + 2)) << "the last write covers the cursor";
}

TEST_F(InputTest, RightArrowStopsOneCellPastTheTextWhereTypingIsDropped)
{
    // Six right arrows on four characters: the cursor stops at position 4, one past the text, and
    // the Z typed there is not stored.
    const auto [result, text] = edit("abcd", ">>>>>>Z\r");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(text, "abcd");
    EXPECT_TRUE(cursor_block_at(Column + 4));
    EXPECT_EQ(std::strlen(buffer), 4u);
}

TEST_F(InputTest, BackspaceBlanksTheCharacterLeftOfTheCursor)
{
    EXPECT_EQ(edit("abcd", "\b\r").second, "abcd") << "at position 0";
    // Three right arrows put the cursor at position 3, so Backspace blanks index 2 ('c').
    EXPECT_EQ(edit("abcd", ">>>\b\r").second, "ab d");
    EXPECT_EQ(edit("abcd", ">>\bQ\r").second, "aQcd") << "the cursor moves onto the blank";
}

TEST_F(InputTest, LeftArrowAndOtherKeys)
{
    EXPECT_EQ(edit("abcd", "<X\r").second, "Xbcd") << "left at position 0";
    // Two right arrows then one left leave the cursor at position 1.
    EXPECT_EQ(edit("abcd", ">><Y\r").second, "aYcd");
    EXPECT_EQ(edit("abcd", "1\tZ\r").second, "Zbcd") << "F1 and Tab change nothing";
    EXPECT_EQ(edit("abcd", "\x81\r").second,
              "\x81"
              "bcd")
        << "code page 437 characters are typed";
}

TEST_F(InputTest, EscapeReturnsMinusOneWithTheEdits)
{
    const auto [result, text] = edit("abcd", "zz\x1b");
    EXPECT_EQ(result, -1);
    EXPECT_EQ(text, "zzcd");
    EXPECT_EQ(text_at(Column, Row, 4), "zzcd");
}

TEST_F(InputTest, EmptyTeletypeOnlyMovesTheCursorForConsoleValues)
{
    // Writes no pixel (the screen stays all colour 0) but moves the cursor, so the console text
    // lands at (46, 26).
    teletype("", 46, 26, 15);
    EXPECT_EQ(count_screen(0), 640 * 480);
    platform::console_printf("%d\n", 1234);
    EXPECT_EQ(text_at(46, 26, 4), "1234");
}

TEST_F(InputTest, TelecursWritesCopiesWithoutMovingTheCursor)
{
    // Three copies of 'A' in colour 14 from (10, 5); the cursor stays at column 10, so the later
    // "B" covers the first copy.
    telecurs(10, 5, 'A', 14, 3);
    platform::console_printf("B");
    EXPECT_EQ(char_at(10, 5, 15), 'B');
    EXPECT_EQ(text_at(11, 5, 2, 14), "AA");
    EXPECT_EQ(char_at(13, 5, 14), ' ');
}

TEST_F(InputTest, TeletypeWritesAtMost255Characters)
{
    const std::string long_text(300, '#');
    teletype(long_text.c_str(), 0, 0, 15);
    // Of the 300 characters only 255 are written: 3 * 80 + 15, which ends at (15, 3).
    EXPECT_EQ(text_at(0, 3, 15), std::string(15, '#'));  // 3 rows of 80, then 15
    EXPECT_EQ(char_at(15, 3, 15), ' ');
}

TEST_F(InputTest, MouseWrappers)
{
    EXPECT_NE(mouse_init(), 0);
    EXPECT_TRUE(machine.mouse().visible());
    mouse_(0);
    mouse_(0);
    // After two hides, one show still leaves the pointer hidden; a second show is needed.
    mouse_(1);
    EXPECT_FALSE(machine.mouse().visible()) << "hiding nests";
    mouse_(1);
    EXPECT_TRUE(machine.mouse().visible());

    machine.post_mouse_position(10, 10);
    machine.post_mouse_buttons(2);
    machine.apply_posted_input();
    uint16_t x = 0, y = 0, buttons = 0;
    // mouse_now returns the button state and fills in x and y.
    EXPECT_EQ(mouse_now(x, y, buttons), 2);
    EXPECT_EQ(buttons, 2);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);

    // The pointer at (10, 10) lies outside the new limits and is moved to their top-left corner,
    // (285, 75).
    set_mouse_coor(285, 75, 445, 215);
    mouse_now(x, y, buttons);
    EXPECT_EQ(x, 285);
    EXPECT_EQ(y, 75);
}

TEST_F(InputTest, MouseInitWithoutDriverShowsNothing)
{
    machine::Options options = options_for(folder);
    options.mouse = false;
    machine::Machine without_mouse(options, nullptr, nullptr);
    platform::install(&without_mouse);
    EXPECT_EQ(mouse_init(), 0);
    EXPECT_FALSE(without_mouse.mouse().visible());
    // Puts the fixture's machine back before without_mouse is destroyed at the end of the test.
    platform::install(&machine);
}

}  // namespace
