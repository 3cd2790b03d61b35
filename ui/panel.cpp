#include "ui/panel.h"

#include <cstdio>

#include "platform/pc.h"
#include "platform/translate.h"
#include "state/edit_state.h"
#include "ui/map_mask.h"
#include "ui/mouse.h"
#include "ui/text.h"
#include "ui/vga_draw.h"
#include "ui/widgets.h"

namespace {

constexpr uint8_t TextColour = 15;
constexpr uint8_t BoxColour = 3;
constexpr uint8_t BoxBevel = 5;

// One row of the parameter box: its label, then the value at the cursor.
void label(uint8_t row_index, const char* text)
{
    teletype(text, ParaLabelColumn, static_cast<uint8_t>(ParaFirstRow + row_index), TextColour);
}

// A value with blanks after it up to the box's inner edge: they remove the
// digits of a longer value before it, and nothing is written past the box.
void print_value(const char* text) { platform::console_printf("%-*.*s\n", ParaValueCells, ParaValueCells, text); }

// A position or length, as bytes or as minutes and seconds; the length is
// negative while the marked area's ends stand the wrong way round.
void print_offset(int64_t value)
{
    char text[24];
    if (ES.Sek == 1) {
        uint32_t minutes = 0, seconds = 0;
        TimeOfBytes(static_cast<uint32_t>(value), minutes, seconds);
        std::snprintf(text, sizeof text, "%02u:%02u", minutes, seconds);
    } else {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    }
    print_value(text);
}

void draw_sliders()
{
    SReglerDisp(MasterSliderX, SliderTop, static_cast<uint16_t>(ES.MasterVOLl), static_cast<uint16_t>(ES.MasterVOLr));
    SReglerDisp(LineSliderX, SliderTop, static_cast<uint16_t>(ES.LineVOLl), static_cast<uint16_t>(ES.LineVOLr));
    SReglerDisp(VoiceSliderX, SliderTop, static_cast<uint16_t>(ES.VOCVOLl), static_cast<uint16_t>(ES.VOCVOLr));
    MReglerDisp(CdSliderX, SliderTop, static_cast<uint16_t>(ES.CDVOL));
    MReglerDisp(MicSliderX, SliderTop, static_cast<uint16_t>(ES.MicVOL));
}

// Clears the inner byte columns, writes the text and paints the box under it.
void status_box(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, const char* text, uint8_t col, uint8_t row)
{
    mouse_(0);
    Box(x1, y1, x2, y2, AllPlanes);
    teletype(text, col, row, TextColour);
    MBOX(x1, y1, x2, y2, BoxColour, BoxBevel);
}

}  // namespace

void TimeOfBytes(uint32_t bytes, uint32_t& minutes, uint32_t& seconds)
{
    // Bytes a second: a stereo sound has two a sample. A rate of 0 can come
    // from the settings file: show 00:00, never divide by it.
    const uint64_t byte_rate = uint64_t{ES.PlaySpeed} * (ES.Stereo ? 2 : 1);
    const auto total = static_cast<uint32_t>(byte_rate == 0 ? 0 : bytes / byte_rate);
    minutes = total / 60;
    seconds = total % 60;
}

void PARAdisp()
{
    mouse_(0);
    label(0, "File : ");
    platform::console_printf("%.12s\n", ES.FileName);
    label(1, "Speed: ");
    char speed[12];
    std::snprintf(speed, sizeof speed, "%u", ES.PlaySpeed);
    print_value(speed);
    label(2, TR("MAnf.: "));
    print_offset(ES.Auss0);
    label(3, TR("MEnde: "));
    print_offset(ES.Auss1);
    label(4, "delta: ");
    print_offset(int64_t{ES.Auss1} - ES.Auss0);
    draw_sliders();
    MBOX(ParaBoxX1, ParaBoxY1, ParaBoxX2, ParaBoxY2, BoxColour, BoxBevel);
    mouse_(1);
}

void printwork() { status_box(460, 164, 576, 200, TR("Working..."), 60, 11); }
void printload() { status_box(460, 164, 576, 200, TR("Loading..."), 60, 11); }
void printsave() { status_box(460, 164, 576, 200, TR("Saving..."), 60, 11); }
void printselect() { status_box(400, 213, 580, 250, TR("select destination"), 52, 14); }
void printundolost() { status_box(376, 213, 620, 250, TR("Schritt zu gro\xE1 f\x81r Undo !"), 49, 14); }

void SetEinheit(uint8_t v)
{
    if (v == 1) ES.Sek = 1;
    if (v == 2) ES.Sek = 0;
    PARAdisp();
}

void SetRepeat(uint8_t v)
{
    if (v == 1) ES.Repeat = 1;
    if (v == 2) ES.Repeat = 0;
}

void SetTon(uint8_t v) { ES.Ton = v == 1 ? 1 : 0; }

void SetMix(uint8_t) { PARAdisp(); }
