/*
 * Draws bevelled dialog boxes and mixer sliders from the line, Vline and Hline primitives. MBOX
 * fills the interior first and then paints the bevels while the pointer is hidden. The slider
 * functions draw a frame, then place one or two knobs with DispRegler, which turns a clamped value
 * into a knob position counted up from the slider's bottom.
 */
#include "ui/widgets.h"

#include "ui/mouse.h"
#include "ui/vga_draw.h"

namespace {

constexpr uint8_t LeftBevelColour = 11;
constexpr uint8_t RightBevelColour = 1;
constexpr uint8_t TopBottomBevelColour = 9;
constexpr uint8_t SliderFrameColour = 12;
constexpr uint8_t SliderDividerColour = 11;
constexpr uint16_t LowestValue = 1;
constexpr uint16_t HighestValue = 15;
// Knob rows from top to bottom: grey rims around a white centre.
constexpr uint8_t KnobRowColours[KnobStep] = {7, 7, 15, 15, 15, 7, 7};

// Adds a signed offset and wraps in 16 bits, so offsets such as y - 1 need no cast at each call.
uint16_t add(uint16_t a, int b) { return static_cast<uint16_t>(a + b); }

// The frame shared by both slider kinds: top and bottom lines and two edges.
void slider_frame(uint16_t x, uint16_t y, uint16_t width)
{
    const uint16_t right = add(x, width - 1);
    // The top and bottom lines sit one row outside rows y..y+104, which the edges cover.
    line(x, add(y, -1), right, add(y, -1), SliderFrameColour);
    line(x, add(y, SliderHeight), right, add(y, SliderHeight), SliderFrameColour);
    Vline(x, y, SliderHeight, SliderFrameColour);
    Vline(right, y, SliderHeight, SliderFrameColour);
}

}  // namespace

void MBOX(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t c, uint8_t w)
{
    mouse_(0);
    // Interior rows stop w+1 short of y2, because the bottom bevel loop paints the last w+1 rows.
    for (int y = y1 + w; y <= y2 - w - 1; ++y) Hline(add(x1, w), static_cast<uint16_t>(y), add(x2, -w), c);
    // Each later part paints over the corners of the earlier ones.
    for (int k = 0; k < w; ++k) line(add(x1, k), add(y1, 1 + k), add(x1, k), add(y2, -1 - k), LeftBevelColour);
    for (int k = 0; k < w; ++k) {
        const uint16_t x = add(x2, k - w);
        line(x, add(y1, w - 1 - k), x, add(y2, k - w), RightBevelColour);
    }
    line(x2, y1, x2, y2, RightBevelColour);
    for (int k = 0; k < w; ++k) Hline(add(x1, k), add(y1, k), add(x2, -k), TopBottomBevelColour);
    for (int j = 0; j <= w; ++j) Hline(add(x1, w - j), add(y2, j - w), add(x2, j - w), TopBottomBevelColour);
    mouse_(1);
}

void DispRegler(uint16_t x, uint16_t y, uint16_t v, uint16_t erase, uint16_t step)
{
    if (v < LowestValue) v = LowestValue;
    if (v > HighestValue) v = HighestValue;
    // Value 1 gives a top of y+98, so the 7 knob rows fill y+98..y+104; value 15 gives a top of y.
    const uint16_t top = add(y, SliderHeight - step * v);
    for (uint16_t row = 0; row < KnobStep; ++row) {
        const uint8_t colour = erase ? 0 : KnobRowColours[row];
        line(x, add(top, row), add(x, KnobWidth - 1), add(top, row), colour);
    }
}

void SReglerDisp(uint16_t x, uint16_t y, uint16_t first, uint16_t second)
{
    // Columns 1-14 hold the first knob and 16-29 the second, with the divider at 15 and the right
    // edge at 30.
    constexpr uint16_t Divider = StereoSliderWidth / 2;  // column 15 of 0..30
    slider_frame(x, y, StereoSliderWidth);
    Vline(add(x, Divider), add(y, 1), SliderHeight - 1, SliderDividerColour);
    DispRegler(add(x, Divider + 1), y, second, 0, KnobStep);
    DispRegler(add(x, 1), y, first, 0, KnobStep);
}

void MReglerDisp(uint16_t x, uint16_t y, uint16_t v)
{
    slider_frame(x, y, MonoSliderWidth);
    DispRegler(add(x, 1), y, v, 0, KnobStep);
}
