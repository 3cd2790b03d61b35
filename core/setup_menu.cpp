#include "core/option_dialog_loop.h"
#include "core/setup_commands.h"
#include "sound/mixer_access.h"
#include "state/device_codes.h"
#include "state/edit_state.h"
#include "state/mixer_bits.h"
#include "ui/setup_dialogs.h"

namespace {

constexpr uint16_t OptionColumnLeft = 288, OptionColumnRight = 415;  // x of the left option words
constexpr uint16_t SecondColumnLeft = 61;                            // presses right of this count for the right column
constexpr uint16_t OffColumnLeft = 528;                              // from here a press means off
constexpr uint32_t StereoProInputMaxHz = 22000;
constexpr uint32_t KeepBits = 0xFF;

// A press on the mixer options of the left column, by text row.
void ChooseMixerOption(uint16_t row)
{
    switch (row) {
    case 1: ES.ADC &= KeepBits & ~AdcSourceBits; break;
    case 2: ES.ADC = (ES.ADC & (KeepBits & ~AdcSourceBits)) | AdcSourceCD; break;
    case 3: ES.ADC |= AdcSourceLineIn; break;
    case 5: ES.ADC |= AdcHighFilterBit; break;
    case 6: ES.ADC &= KeepBits & ~AdcHighFilterBit; break;
    case 8: ES.ADC &= KeepBits & ~AdcFilterOffBit; break;
    case 9: ES.ADC |= AdcFilterOffBit; break;
    case 10: ES.ADC1 &= KeepBits & ~AdcFilterOffBit; break;
    case 11: ES.ADC1 |= AdcFilterOffBit; break;
    default: break;
    }
}

// The SoundBlaster Pro records stereo at 22000 Hz at most.
void SetStereo(uint8_t on)
{
    ES.Stereo = on;
    if (on && ES.INsound == DeviceSBPro && ES.PlaySpeed > StereoProInputMaxHz) ES.PlaySpeed = StereoProInputMaxHz;
}

// A press on the on/off rows of the right column: left of x = 528 is on.
void ChooseSwitch(uint16_t x, uint16_t row)
{
    const uint8_t on = x < OffColumnLeft ? 1 : 0;
    switch (row) {
    case 1: SetStereo(on); break;
    case 3: ES.DispScope = on; break;
    case 5: ES.FullOszi = on; break;
    case 7: ES.DispCurrent = on; break;
    case 9: ES.Ton = on; break;
    case 11: ES.Sek = on; break;
    default: break;
    }
}

}  // namespace

void SetupPress(uint16_t x, uint16_t y)
{
    const uint16_t row = y / 16;
    if (x > OptionColumnLeft && x <= OptionColumnRight) {
        ChooseMixerOption(row);
        SetVOL(0);  // every press in this column sends all mixer settings
    } else if (x > SecondColumnLeft) {
        ChooseSwitch(x, row);
    }
}

void SetUpMenue() { RunOptionDialog(DrawSetupDialog, SetupHighlights, SetupPress); }
