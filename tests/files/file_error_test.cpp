// The error lines on the graphics screen and their wait.
#include <algorithm>

#include "files/file_error.h"
#include "machine/frame.h"
#include "tests/files/files_fixture.h"
#include "ui/error_line.h"

namespace {

using FileErrorLines = FilesTest;

int ColourAt(const machine::Frame& frame, int x, int y)
{
    const int byte = y * (machine::ScreenWidth / 8) + x / 8;
    const int bit = 7 - x % 8;
    int colour = 0;
    for (int plane = 0; plane < 4; ++plane)
        colour |= ((frame.planes[plane * machine::PlaneBytesVisible + byte] >> bit) & 1) << plane;
    return colour;
}

// Text rows 6 and 7 are pixel rows 96 to 127; the lines start at column 0.
TEST_F(FileErrorLines, TwoRedLinesOnTextRowsSixAndSeven)
{
    pc->bios_set_mode(0x12);
    TypeKeyAhead();
    FileError(SaveError);
    EXPECT_TRUE(TakeWaitingKey());
    machine::Frame frame;
    pc->capture_frame(frame);
    int red_in_rows[2] = {0, 0}, red_elsewhere = 0, rightmost = 0;
    for (int y = 0; y < machine::ScreenHeight; ++y) {
        for (int x = 0; x < machine::ScreenWidth; ++x) {
            const int colour = ColourAt(frame, x, y);
            if (colour == 0) continue;
            if (colour == 12 && y >= 96 && y < 128) {
                ++red_in_rows[(y - 96) / 16];
                rightmost = std::max(rightmost, x);
            } else {
                ++red_elsewhere;
            }
        }
    }
    EXPECT_GT(red_in_rows[0], 100);
    EXPECT_GT(red_in_rows[1], 100);
    EXPECT_EQ(red_elsewhere, 0);
    // "Fehler: Datei kann nicht gespeichert werden !!" is 46 cells wide.
    EXPECT_LT(rightmost, 46 * 8);
    EXPECT_GE(rightmost, 44 * 8);
}

// The press that confirmed a dialog may still be held when the error shows:
// the wait goes on until it is let go and a button is pressed anew, whichever
// button either is; the press leaves no key behind.
TEST_F(FileErrorLines, WaitEndsOnANewPressOnly)
{
    struct Case {
        uint8_t held, pressed;
    } cases[] = {{1, 1}, {1, 2}, {2, 1}, {3, 4}};
    for (const Case c : cases) {
        SCOPED_TRACE(std::to_string(c.held) + " then " + std::to_string(c.pressed));
        ButtonScript script(*pc, {{c.held, 40}, {0, 30}, {c.pressed, 1}});
        pc->set_driver(&script);
        FileError(VocFormatError);
        pc->set_driver(nullptr);
        EXPECT_GT(script.polls, 70) << "ended before the new press";
        EXPECT_LT(script.polls, 80);
        EXPECT_FALSE(KeyWaiting());
    }
    EXPECT_NE(console.find("Fehler im VOC-File oder unbekanntes Format !!"), std::string::npos);
}

// A key ends the wait even while the confirming button is still held, and
// stays in the buffer for the main loop.
TEST_F(FileErrorLines, KeyEndsTheWaitWhileTheButtonIsHeld)
{
    ButtonScript script(*pc, {{1, 1}});
    pc->set_driver(&script);
    pc->post_mouse_buttons(1);
    TypeKeyAhead();
    FileError(VocFormatError);
    pc->set_driver(nullptr);
    EXPECT_TRUE(TakeWaitingKey());
}

}  // namespace
