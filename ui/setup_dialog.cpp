/*
 * Draws the setup dialog and works out which option cells to highlight from the edit state: the
 * input source and filter bits of ES.ADC, the play-filter bit of ES.ADC1, and the display flags.
 * DrawSetupDialog paints the fixed frame and texts, and SetupHighlights returns at most one
 * highlighted cell per option group.
 */
#include "state/edit_state.h"
#include "state/mixer_bits.h"
#include "ui/setup_dialogs.h"

namespace {

constexpr DialogFrame SetupFrame = {155, 0, 600, 245, 600, 594};

constexpr DialogText SetupTexts[] = {
    {22, 1, "Input-Select:"},
    {36, 1, "Microphon"},
    {36, 2, "Compact Disk"},
    {36, 3, "Line In"},
    // clang-format off
    {22, 5, "Filter:"},       {36, 5, "High-Band"}, {36, 6, "Low-Band"},
    {22, 8, "Rec-Filter:"},   {36, 8, "on"},        {36, 9, "off"},
    {22, 10, "Play-Filter:"}, {36, 10, "on"},       {36, 11, "off"},
    // clang-format on
    {52, 1, "Stereo:    on  off"},
    {52, 3, "Scope:     on  off"},
    {52, 5, "BigSScope: on  off"},
    {52, 7, "Marker:    on  off"},
    {52, 9, "SB-sound:  on  off"},
    {52, 11, "Display:  time  byte"},
};

// One column left of the option texts at column 36, so a highlight has a blank margin; 14 cells
// span columns 35-48, enough for "Compact Disk".
constexpr uint8_t OptionColumn = 35;
constexpr uint8_t SourceCells = 14, OnOffCells = 5;

// The input source: bits 1-2 = 10 selects no row.
void AddInputSource(Highlights& h)
{
    switch (ES.ADC & AdcSourceBits) {
    case AdcSourceMicro: h.add(OptionColumn, 1, SourceCells); break;
    case AdcSourceCD: h.add(OptionColumn, 2, SourceCells); break;
    case AdcSourceLineIn: h.add(OptionColumn, 3, SourceCells); break;
    default: break;
    }
}

// An on/off row of the right column.
void AddSwitch(Highlights& h, uint8_t row, uint8_t value)
{
    // With the texts at column 52, "on" lies in columns 63-64 and "off" in 67-69; 62 for 4 cells
    // and 66 for 5 cells each take in a blank either side.
    if (value != 0) h.add(62, row, 4);
    else h.add(66, row, 5);
}

}  // namespace

void DrawSetupDialog() { DrawOptionDialog(SetupFrame, SetupTexts); }

Highlights SetupHighlights()
{
    Highlights h;
    AddInputSource(h);
    h.add(OptionColumn, (ES.ADC & AdcHighFilterBit) ? 5 : 6, SourceCells);
    // For both filter switches a set off-bit selects the lower, "off" row; the record filter is
    // read from ES.ADC and the play filter from ES.ADC1.
    h.add(OptionColumn, (ES.ADC & AdcFilterOffBit) ? 9 : 8, OnOffCells);
    h.add(OptionColumn, (ES.ADC1 & AdcFilterOffBit) ? 11 : 10, OnOffCells);
    AddSwitch(h, 1, ES.Stereo);
    AddSwitch(h, 3, ES.DispScope);
    AddSwitch(h, 5, ES.FullOszi);
    AddSwitch(h, 7, ES.DispCurrent);
    AddSwitch(h, 9, ES.Ton);
    // "time" lies in columns 62-65 and "byte" in 68-71, each highlighted with one blank either
    // side.
    if (ES.Sek != 0) h.add(61, 11, 6);
    else h.add(67, 11, 6);
    return h;
}
