#include "core/option_dialog_loop.h"
#include "core/setup_commands.h"
#include "sound/dsp_access.h"
#include "sound/mixer_access.h"
#include "state/device_codes.h"
#include "state/edit_state.h"
#include "ui/mouse.h"
#include "ui/setup_dialogs.h"

namespace {

constexpr uint16_t DeviceColumnLeft = 288;                  // presses right of this choose a device
constexpr uint16_t InputFirstRow = 1, InputLastRow = 5;     // rows of input codes 0..4
constexpr uint16_t OutputFirstRow = 7, OutputLastRow = 11;  // rows of output codes 0..4

// Pixel bounds of the CPU and DMA words (left edge exclusive, right inclusive).
constexpr uint16_t CpuLeft = 176, CpuRight = 207;
constexpr uint16_t DmaLeft = 216, DmaRight = 255;
constexpr uint16_t InputTransferTop = 32, InputTransferBottom = 63;
constexpr uint16_t OutputTransferTop = 128, OutputTransferBottom = 159;

bool IsSoundBlaster(uint8_t code) { return code == DeviceSB1 || code == DeviceSBPro || code == DeviceSB2; }

// The device of a row; a port converter works only by processor.
void ChooseDevice(uint16_t row)
{
    if (row >= InputFirstRow && row <= InputLastRow) {
        ES.INsound = static_cast<uint8_t>(row - InputFirstRow);
        if (ES.INsound == DevicePort) ES.InpDMA = 0;
    } else if (row >= OutputFirstRow && row <= OutputLastRow) {
        ES.OUTsound = static_cast<uint8_t>(row - OutputFirstRow);
        if (ES.OUTsound == DevicePort) ES.OutDMA = 0;
    }
}

// With a SoundBlaster in use the card is searched again; when none answers,
// the device chosen by this press goes back to what it was. A Pro found
// gets the mixer settings the panel shows, as at start-up.
void SearchCard(uint16_t row, uint8_t oldIn, uint8_t oldOut)
{
    if (!IsSoundBlaster(ES.INsound) && !IsSoundBlaster(ES.OUTsound)) return;
    if (SB_search()) {
        SB_speaker(1);
        if (ES.INsound == DeviceSBPro || ES.OUTsound == DeviceSBPro) SetVOL(0);
    } else if (row <= InputLastRow) {
        ES.INsound = oldIn;
    } else {
        ES.OUTsound = oldOut;
    }
}

// CPU or DMA for one direction; DMA is refused for the port converter.
void ChooseTransfer(uint16_t x, uint8_t device, uint8_t& dma)
{
    if (x > CpuLeft && x <= CpuRight) dma = 0;
    if (x > DmaLeft && x <= DmaRight && device != DevicePort) dma = 1;
}

}  // namespace

void DevicePress(uint16_t x, uint16_t y)
{
    const uint8_t oldIn = ES.INsound, oldOut = ES.OUTsound;
    mouse_(1);
    const uint16_t row = y / 16;
    if (x > DeviceColumnLeft) {
        ChooseDevice(row);
        SearchCard(row, oldIn, oldOut);
    }
    if (y > InputTransferTop && y <= InputTransferBottom) ChooseTransfer(x, ES.INsound, ES.InpDMA);
    if (y > OutputTransferTop && y <= OutputTransferBottom) ChooseTransfer(x, ES.OUTsound, ES.OutDMA);
}

void SoundConfig() { RunOptionDialog(DrawSoundDialog, SoundHighlights, DevicePress); }
