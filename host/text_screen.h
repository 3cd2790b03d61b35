// The text screen the window shows when the editor ends with a start-up
// error: what it printed in text mode, as 80 x 25 cells of the BIOS font,
// and the one English line the terminal gets about the error.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace host {

// Text-mode output as it arrives (UTF-8), kept for the text screen. The
// program's thread appends; the window's thread reads once it has ended.
class ConsoleLog {
public:
    void append(const std::string& text);
    std::string text() const;

private:
    mutable std::mutex mutex_;
    std::string text_;
};

constexpr int TextScreenColumns = 80;
constexpr int TextScreenRows = 25;

// The last 25 lines of text (each cut to 80 columns) in light grey on black,
// as 640 x 480 pixels of 0x00RRGGBB: the cells fill the top 400 rows, as
// text mode's 25 rows of 16 scan lines do; the rest is black.
std::vector<uint32_t> text_screen_pixels(const std::string& utf8);

// The editor's exit codes 1..7 are its start-up errors.
bool is_startup_error(int code);

// What a start-up error code means and what to do, in one line.
std::string startup_advice(int code);
// For a start-up error code: that line on standard error after "sondax: ".
void report_startup_error(int code);

}  // namespace host
