// The bevelled dialog box and the mixer sliders with their knobs.
#pragma once

#include <cstdint>

// Slider geometry: tops at row 373, 15 knob positions of 7 rows each.
constexpr uint16_t SliderTop = 373;
constexpr uint16_t SliderHeight = 105;  // edges run rows top .. top + 104
constexpr uint16_t KnobStep = 7;        // rows per value
constexpr uint16_t KnobWidth = 14;
constexpr uint16_t StereoSliderWidth = 31;  // left edge, two knobs, divider, right edge
constexpr uint16_t MonoSliderWidth = 16;
constexpr uint16_t MasterSliderX = 480;
constexpr uint16_t LineSliderX = 516;
constexpr uint16_t VoiceSliderX = 552;
constexpr uint16_t CdSliderX = 588;
constexpr uint16_t MicSliderX = 611;

// Bevelled box: interior colour c, bevel w pixels wide (left 11, right 1,
// top and bottom 9). The pointer is hidden while it is painted.
void MBOX(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t c, uint8_t w);

// Stereo slider with left edge x and top y and its two knobs.
void SReglerDisp(uint16_t x, uint16_t y, uint16_t first, uint16_t second);
// Mono slider and its knob.
void MReglerDisp(uint16_t x, uint16_t y, uint16_t v);
// Draws (erase = 0) or erases one knob whose left column is x on a slider
// with top y; step is the rows per value (7). Values 0 and 1 share the
// lowest position; values above 15 are shown at the top.
void DispRegler(uint16_t x, uint16_t y, uint16_t v, uint16_t erase, uint16_t step);
