#include "machine/bios_video.h"

#include <cstring>

#include "machine/cp437.h"
#include "machine/font_8x16.h"

namespace machine {

namespace {

constexpr uint8_t Bell = 0x07, Backspace = 0x08, LineFeed = 0x0A, CarriageReturn = 0x0D;
constexpr int CellRowBytes = Vga::BytesPerRow * BiosVideo::CellHeight;  // one text row in a plane

}  // namespace

BiosVideo::BiosVideo(Vga& vga, bool vga_present, ConsoleSink console)
    : vga_(vga),
      vga_present_(vga_present),
      console_(std::move(console))
{
}

void BiosVideo::set_mode(uint8_t mode)
{
    // A mode set clears the screen: the host terminal starts a fresh line.
    if (console_line_open_) to_console("\n", 1);
    vga_.set_mode(vga_present_ ? mode : ModeText80x25);
    row_ = 0;
    column_ = 0;
}

uint8_t BiosVideo::display_combination() const { return vga_present_ ? DisplayCodeVgaColour : 0; }

// The DAC has 256 entries: a larger register number sets nothing.
void BiosVideo::set_dac(uint16_t index, uint8_t red, uint8_t green, uint8_t blue)
{
    if (index < 256) vga_.set_dac(static_cast<uint8_t>(index), red, green, blue);
}

void BiosVideo::set_refresh(bool on) { vga_.set_refresh(on); }

void BiosVideo::set_cursor(uint8_t row, uint8_t column)
{
    row_ = row;
    column_ = column;
}

void BiosVideo::teletype(uint8_t ch, uint8_t colour)
{
    if (!vga_.graphics()) {
        char c = static_cast<char>(ch);
        to_console(&c, 1);
        return;
    }
    switch (ch) {
    case Bell: return;
    case Backspace:
        if (column_ > 0) --column_;
        return;
    case CarriageReturn: column_ = 0; return;
    case LineFeed: line_feed(); return;
    }
    draw_glyph(column_, row_, ch, colour);
    if (++column_ >= TextColumns) {
        column_ = 0;
        line_feed();
    }
}

// Copies run on to the right and into the following rows; the cursor stays.
void BiosVideo::write_char(uint8_t ch, uint8_t colour, uint16_t count)
{
    if (!vga_.graphics()) {
        std::string copies(count, static_cast<char>(ch));
        to_console(copies.data(), copies.size());
        return;
    }
    int column = column_, row = row_;
    for (uint16_t i = 0; i < count && row < TextRows; ++i) {
        draw_glyph(column, row, ch, colour);
        if (++column >= TextColumns) {
            column = 0;
            ++row;
        }
    }
}

void BiosVideo::console_write(const char* text, size_t length)
{
    if (!vga_.graphics()) {
        to_console(text, length);
        return;
    }
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\n') teletype(CarriageReturn, ConsoleColour);
        teletype(static_cast<uint8_t>(text[i]), ConsoleColour);
    }
}

// Writes the planes directly, as the BIOS does, so that the program's
// register settings (map mask, set/reset, bit mask) do not matter.
void BiosVideo::draw_glyph(int column, int row, uint8_t ch, uint8_t colour)
{
    if (column >= TextColumns || row >= TextRows) return;
    const uint8_t* glyph = &Font8x16[ch * Font8x16Height];
    const int offset = row * CellRowBytes + column;
    const bool xor_write = colour & XorColourBit;
    for (int k = 0; k < Vga::PlaneCount; ++k) {
        const bool plane_set = colour & (1u << k);
        uint8_t* cell = vga_.plane(k) + offset;
        for (int line = 0; line < CellHeight; ++line) {
            uint8_t bits = plane_set ? glyph[line] : 0;
            uint8_t& byte = cell[line * Vga::BytesPerRow];
            byte = xor_write ? static_cast<uint8_t>(byte ^ bits) : bits;
        }
    }
}

void BiosVideo::line_feed()
{
    if (row_ + 1 < TextRows) {
        ++row_;
        return;
    }
    row_ = TextRows - 1;
    scroll_up();
}

// The graphics screen moves up one text row; the new bottom row is colour 0.
void BiosVideo::scroll_up()
{
    const int kept = PlaneBytesVisible - CellRowBytes;
    for (int k = 0; k < Vga::PlaneCount; ++k) {
        uint8_t* plane = vga_.plane(k);
        std::memmove(plane, plane + CellRowBytes, kept);
        std::memset(plane + kept, 0, CellRowBytes);
    }
}

void BiosVideo::to_console(const char* text, size_t length)
{
    std::string utf8 = cp437_console_to_utf8(text, length);
    if (utf8.empty()) return;
    console_line_open_ = utf8.back() != '\n';
    if (console_) console_(utf8);
}

}  // namespace machine
