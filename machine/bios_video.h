// The video BIOS (int 10h) of the machine: mode set, display combination,
// DAC registers, refresh control, the text cursor, teletype output and
// write character and attribute. In mode 12h characters are drawn into the
// planes with the 8 x 16 font; in text mode they go to the host's console.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "machine/vga.h"

namespace machine {

class BiosVideo {
public:
    static constexpr int TextColumns = 80;  // character cells of mode 12h
    static constexpr int TextRows = 30;
    static constexpr int CellWidth = 8;  // pixels
    static constexpr int CellHeight = 16;
    static constexpr uint8_t XorColourBit = 0x80;       // bit 7 of the colour: XOR the glyph
    static constexpr uint8_t DisplayCodeVgaColour = 8;  // AX 1A00h: VGA with analogue colour display
    static constexpr uint8_t ModeText80x25 = 0x02;
    static constexpr uint8_t ModeGraphics640x480 = 0x12;

    // Text-mode output, UTF-8.
    using ConsoleSink = std::function<void(const std::string&)>;

    // vga_present false: the display combination call reports no VGA and
    // the graphics mode cannot be set.
    BiosVideo(Vga& vga, bool vga_present, ConsoleSink console);

    void set_mode(uint8_t mode);                                             // AH 0
    uint8_t display_combination() const;                                     // AX 1A00h: BL
    void set_dac(uint16_t index, uint8_t red, uint8_t green, uint8_t blue);  // AX 1010h
    void set_refresh(bool on);                                               // AH 12h, BL 36h
    void set_cursor(uint8_t row, uint8_t column);                            // AH 2, page 0
    void teletype(uint8_t ch, uint8_t colour);                               // AH 0Eh
    void write_char(uint8_t ch, uint8_t colour, uint16_t count);             // AH 9

    // DOS standard output: the host console in text mode, the teletype in
    // colour 15 in graphics mode, where '\n' moves to the start of the next row.
    void console_write(const char* text, size_t length);

    uint8_t cursor_row() const { return row_; }
    uint8_t cursor_column() const { return column_; }

private:
    static constexpr uint8_t ConsoleColour = 15;  // white

    void draw_glyph(int column, int row, uint8_t ch, uint8_t colour);
    void line_feed();
    void scroll_up();
    void to_console(const char* text, size_t length);

    Vga& vga_;
    bool vga_present_;
    ConsoleSink console_;
    bool console_line_open_ = false;  // the host terminal's last line has no newline yet
    uint8_t row_ = 0;                 // text cursor of page 0
    uint8_t column_ = 0;
};

}  // namespace machine
