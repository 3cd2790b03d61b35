/*
 * Keeps the editor's text-mode output and turns it into a picture of a text screen, and turns its
 * start-up exit codes into one line of advice. ConsoleLog collects text under a mutex.
 * text_screen_pixels splits that text into lines and keeps the last 25. It converts each line to
 * code page 437 bytes cut to 80 cells, then paints each cell from the 8x16 font into a black
 * 640-wide buffer. report_startup_error prints the advice only for codes 1..7.
 */
#include "host/text_screen.h"

#include <cstdio>

#include "host/cp437.h"
#include "machine/font_8x16.h"
#include "machine/frame.h"

namespace host {

namespace {

constexpr uint32_t TextGrey = 0xAAAAAA;  // the text attribute 07h
constexpr int CellWidth = 8;

// Starts with one empty line, so text without a newline still yields one line. Example: "a\nb\n"
// splits into "a", "b" and "", and the empty last line is dropped, leaving two rows. Empty text
// ends as no lines at all.
std::vector<std::string> last_lines(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') lines.emplace_back();
        else lines.back() += c;
    }
    if (lines.back().empty()) lines.pop_back();
    // Keeps only the last TextScreenRows lines, as a screen that scrolls up would show them.
    if (lines.size() > TextScreenRows) lines.erase(lines.begin(), lines.end() - TextScreenRows);
    return lines;
}

// The code page 437 bytes of a line; characters the code page lacks become '?'.
std::string cells_of(const std::string& utf8)
{
    std::string cells;
    // A line that is not valid UTF-8 as a whole shows as a single '?'.
    for (char32_t c : decode_utf8(utf8).value_or(U"?")) {
        // Carriage returns of CRLF output are skipped, so they take up no cell.
        if (c == '\r') continue;
        cells += static_cast<char>(cp437_from_unicode(c).value_or('?'));
    }
    // The cut counts code page bytes, one per cell, not UTF-8 bytes.
    return cells.substr(0, TextScreenColumns);
}

// Glyph rows lie c * 16 + line into the font, with the leftmost pixel in the high bit. Example:
// row 1, column 2 starts at pixel y 16, x 16. Row 24 ends at y 399 and column 79 at x 639.
void draw_cell(std::vector<uint32_t>& pixels, int row, int column, uint8_t c)
{
    for (int line = 0; line < machine::Font8x16Height; ++line) {
        const uint8_t bits = machine::Font8x16[c * machine::Font8x16Height + line];
        uint32_t* out = &pixels[(row * machine::Font8x16Height + line) * machine::ScreenWidth + column * CellWidth];
        for (int x = 0; x < CellWidth; ++x) out[x] = (bits & (0x80 >> x)) ? TextGrey : 0;
    }
}

}  // namespace

void ConsoleLog::append(const std::string& text)
{
    const std::lock_guard lock(mutex_);
    text_ += text;
}

// Returns a copy, so the caller reads it without holding the lock.
std::string ConsoleLog::text() const
{
    const std::lock_guard lock(mutex_);
    return text_;
}

std::vector<uint32_t> text_screen_pixels(const std::string& utf8)
{
    // Zero-filled, so rows below the text and cells beyond a line's end stay black.
    std::vector<uint32_t> pixels(machine::ScreenWidth * machine::ScreenHeight, 0);
    const std::vector<std::string> lines = last_lines(utf8);
    for (size_t row = 0; row < lines.size(); ++row) {
        const std::string cells = cells_of(lines[row]);
        for (size_t column = 0; column < cells.size(); ++column) {
            draw_cell(pixels, static_cast<int>(row), static_cast<int>(column), static_cast<uint8_t>(cells[column]));
        }
    }
    return pixels;
}

// Exit code 0 and codes above 7 are not start-up errors.
bool is_startup_error(int code) { return code >= 1 && code <= 7; }

std::string startup_advice(int code)
{
    switch (code) {
    case 1:
        return "the editor stopped (code 1): SONDAX.INI or sondax.000 cannot be opened; start it in a folder "
               "that holds both, or in one without SONDAX.INI to use your own SONDAX folder";
    case 2:
        return "the editor stopped (code 2): the SoundBlaster card was not found or SB-DMAChannel is not 0, 1 "
               "or 3; correct SONDAX.INI or the --card, --sb-base and --sb-dma options";
    case 3:
        return "the editor stopped (code 3): SONDAX.INI has no EditSize= line, or no number from 1 to 4294967295 "
               "after it; correct it (bytes of the edit buffer)";
    case 4:
        return "the editor stopped (code 4): a setting in SONDAX.INI is missing or wrong (see the message in "
               "the window); correct it";
    case 5:
        return "the editor stopped (code 5): the sample buffers do not fit in memory; make EditSize= or "
               "BufferSize= in SONDAX.INI smaller";
    case 6: return "the editor stopped (code 6): it needs a VGA card; leave out --no-vga";
    case 7: return "the editor stopped (code 7): it needs a mouse driver; leave out --no-mouse";
    // Reached for codes outside 1..7, although report_startup_error only asks for those.
    default: return "the editor stopped with code " + std::to_string(code);
    }
}

void report_startup_error(int code)
{
    // Any other code, including 0, prints nothing.
    if (!is_startup_error(code)) return;
    std::fflush(stdout);  // the editor's own message comes first
    std::fprintf(stderr, "sondax: %s\n", startup_advice(code).c_str());
}

}  // namespace host
