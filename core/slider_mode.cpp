#include "core/slider_mode.h"

#include "sound/mixer_access.h"
#include "state/edit_state.h"
#include "ui/mouse.h"
#include "ui/widgets.h"

namespace {

constexpr uint16_t FirstValueRow = 374;  // gives 15
constexpr uint16_t LastValueRow = 476;   // gives 1

struct StereoSlider {
    uint16_t left, right;            // mouse columns of the slider
    uint16_t last_left;              // last column that sets the first channel
    uint16_t left_knob, right_knob;  // knob columns: the slider's left edge + 1 and + 16
    uint32_t* left_value;
    uint32_t* right_value;
    uint8_t mixer_register;  // takes left * 16 + right
};

const StereoSlider StereoSliders[] = {
    {451, 511, 495, MasterSliderX + 1, MasterSliderX + 16, &ES.MasterVOLl, &ES.MasterVOLr, MixMasterReg2},
    {517, 549, 532, LineSliderX + 1, LineSliderX + 16, &ES.LineVOLl, &ES.LineVOLr, MixLineReg},
    {553, 587, 566, VoiceSliderX + 1, VoiceSliderX + 16, &ES.VOCVOLl, &ES.VOCVOLr, MixVoiceReg},
};

// The mixer is written only when the port fields hold a card that was
// found; before that they are offsets, and ports 4 and 5 belong to the DMA
// controller.
void WriteMixer(uint8_t reg, uint32_t value)
{
    if (ES.SB_Port != 0 && ES.SB_MIX_REG_Port == ES.SB_Port + 4) SetMixPort(reg, static_cast<uint8_t>(value));
}

void SetKnob(uint16_t column, uint32_t& value, uint32_t v)
{
    DispRegler(column, SliderTop, static_cast<uint16_t>(value), 1, KnobStep);
    value = v;
    DispRegler(column, SliderTop, static_cast<uint16_t>(value), 0, KnobStep);
}

// The right button moves both channels; the others the half under the pointer.
void ApplyStereo(const StereoSlider& s, uint16_t x, uint32_t v, uint16_t buttons)
{
    if (buttons == 2 || x <= s.last_left) SetKnob(s.left_knob, *s.left_value, v);
    if (buttons == 2 || x > s.last_left) SetKnob(s.right_knob, *s.right_value, v);
    WriteMixer(s.mixer_register, *s.left_value * 16 + *s.right_value);
}

void Apply(uint16_t x, uint16_t y, uint16_t buttons)
{
    const uint32_t v = 15 - (y - SliderTop) / KnobStep;
    for (const StereoSlider& s : StereoSliders) {
        if (x >= s.left && x <= s.right) {
            ApplyStereo(s, x, v, buttons);
            return;
        }
    }
    if (x >= 589 && x <= 610) {
        SetKnob(CdSliderX + 1, ES.CDVOL, v);
        WriteMixer(MixCDReg, ES.CDVOL * 17);
    } else if (x >= 612 && x <= 625) {
        SetKnob(MicSliderX + 1, ES.MicVOL, v);
        WriteMixer(MixMicReg, ES.MicVOL / 2);
    }
}

}  // namespace

// The loop runs once more after the release: the position where the button
// came up sets its value too.
void SliderMode(uint16_t buttons)
{
    mouse_(0);
    while (buttons != 0) {
        uint16_t x, y;
        mouse_now(x, y, buttons);
        if (y >= FirstValueRow && y <= LastValueRow) Apply(x, y, buttons);
    }
    mouse_(1);
}
