/*
 * Draws the sound-device dialog and works out its highlights from the edit state: which input and
 * output device is chosen, and whether each transfers by CPU or by DMA. A device code becomes a
 * row by adding the first row of its list.
 */
#include "platform/translate.h"
#include "state/edit_state.h"
#include "ui/setup_dialogs.h"

namespace {

constexpr DialogFrame SoundFrame = {155, 0, 449, 245, 450, 443};

constexpr DialogText SoundTexts[] = {
    // clang-format off
    {22, 1, "Sound-Input:"},  {23, 3, "CPU   DMA"},
    {36, 1, TR_NOOP("kein Sound-Input")}, {36, 2, TR_NOOP("A/D an I/O-Port")}, {36, 3, "SoundBlaster V1"},
    {36, 4, "SoundBlaster Pro"}, {36, 5, "SoundBlaster V2"},
    {22, 7, "Sound-Output:"}, {23, 9, "CPU   DMA"},
    // clang-format on
    {36, 7, TR_NOOP("kein Sound-Output")},
    {36, 8, TR_NOOP("D/A an I/O-Port")},
    {36, 9, "SoundBlaster V1"},
    {36, 10, "SoundBlaster Pro"},
    {36, 11, "SoundBlaster V2"},
};

// Input codes 0-4 land on rows 1-5, and output codes 0-4 on rows 7-11.
constexpr uint8_t InputFirstRow = 1, OutputFirstRow = 7;  // rows of device code 0
constexpr uint8_t InputTransferRow = 3, OutputTransferRow = 9;
constexpr uint8_t DeviceColumn = 35, DeviceCells = 19;
// "CPU   DMA" starts at column 23, so CPU lies in 23-25 and DMA in 29-31; each highlight starts
// one column before its word and spans 5 cells.
constexpr uint8_t CpuColumn = 22, DmaColumn = 28, TransferCells = 5;

}  // namespace

void DrawSoundDialog() { DrawOptionDialog(SoundFrame, SoundTexts); }

Highlights SoundHighlights()
{
    Highlights h;
    h.add(ES.InpDMA ? DmaColumn : CpuColumn, InputTransferRow, TransferCells);
    h.add(ES.OutDMA ? DmaColumn : CpuColumn, OutputTransferRow, TransferCells);
    h.add(DeviceColumn, static_cast<uint8_t>(ES.INsound + InputFirstRow), DeviceCells);
    h.add(DeviceColumn, static_cast<uint8_t>(ES.OUTsound + OutputFirstRow), DeviceCells);
    return h;
}
