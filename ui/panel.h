// The live parts of the panel: the parameter box with the file name, sample
// rate and marked area, the five mixer sliders, the status boxes shown while
// a command works, and the display toggles.
#pragma once

#include <cstdint>

// The parameter box frame and its text: labels at column 39 of rows 23-27,
// values at column 46, in the cells up to the box's inner edge.
constexpr uint16_t ParaBoxX1 = 291, ParaBoxY1 = 360, ParaBoxX2 = 464, ParaBoxY2 = 452;
constexpr uint8_t ParaLabelColumn = 39;
constexpr uint8_t ParaValueColumn = 46;
constexpr uint8_t ParaValueCells = 11;
constexpr uint8_t ParaFirstRow = 23;

// Redraws the parameter box and the five sliders.
void PARAdisp();

// Minutes and seconds of a byte count at ES.PlaySpeed samples a second, two
// bytes a sample in stereo (00:00 at a rate of 0).
void TimeOfBytes(uint32_t bytes, uint32_t& minutes, uint32_t& seconds);

// Status boxes in front of the waveform area; the pointer stays hidden.
void printwork();
void printload();
void printsave();
void printselect();
// "Schritt zu groß für Undo !": the step Ctrl+Z would undo was too large to keep.
void printundolost();

// v = 1: time display, 2: bytes; then the parameter box is redrawn.
void SetEinheit(uint8_t v);
// v = 1: repeat on, 2: off.
void SetRepeat(uint8_t v);
// Tone on for v = 1, else off.
void SetTon(uint8_t v);
// Redraws the parameter box.
void SetMix(uint8_t v);
