// Recording and monitoring: the rate settings, the warm-ups before a DMA
// recording, the screen each engine expects, VOClast after the recording
// and the redraw afterwards.
#include <algorithm>

#include "edit/undo.h"
#include "sound/dsp_access.h"
#include "sound/engines.h"
#include "sound/record.h"
#include "sound/transport.h"
#include "state/device_codes.h"
#include "state/edit_state.h"
#include "ui/map_mask.h"
#include "ui/mouse.h"
#include "ui/panel.h"
#include "ui/pcx.h"
#include "ui/vga_draw.h"
#include "ui/view.h"

namespace {

constexpr uint32_t HighestNormalSpeedProHz = 22999;  // SoundBlaster Pro: normal-speed input up to here
constexpr uint32_t HighestNormalSpeedV2Hz = 12999;   // SoundBlaster V2
constexpr uint8_t RecordingPulseEntry = 20;          // DAC entry through which colour 6 shows

// The warm-ups before every DMA recording.
constexpr uint32_t WarmUpSamples = 100;
constexpr uint16_t WarmUpPeriod = 119;        // timer ticks: about 10 kHz
constexpr uint32_t WarmUpDmaBytes = 50;       // the DMA warm-up moves one chunk
constexpr uint32_t FilledBlockBytes = 63984;  // 15996 words; the last 16 bytes keep what they held
constexpr uint8_t BlockFiller = 0x7F;

constexpr uint32_t MonitorScratchBytes = 652;

// GraphLoesch bands.
constexpr uint8_t ViewArea = 0, WholeScreen = 1, PanelArea = 2;

enum RecordMode : uint8_t { ByProcessor = 0, ByDma = 1 };

bool SoundBlaster(uint8_t device) { return device == DeviceSB1 || device == DeviceSBPro || device == DeviceSB2; }

bool NormalSpeedRecording()
{
    if (ES.Stereo != 0) return false;
    switch (ES.INsound) {
    case DeviceSB1: return true;
    case DeviceSBPro: return ES.PlaySpeed <= HighestNormalSpeedProHz;
    case DeviceSB2: return ES.PlaySpeed <= HighestNormalSpeedV2Hz;
    default: return false;
    }
}

// A short processor recording, the DMA block's tail filled, and a one-chunk
// DMA recording that resets the DSP and collects the press that started the
// command. They record into a scratch area of their own: nothing of them
// reaches the edit buffer.
void WarmUp()
{
    uint8_t scratch[WarmUpSamples];
    SB_digi0(scratch, scratch + WarmUpSamples, WarmUpPeriod);
    FillDmaBlock(FilledBlockBytes, BlockFiller);
    SB_digi3(scratch, scratch + WarmUpDmaBytes);
}

using Recorder = uint32_t (*)(uint8_t*, uint8_t*);

// The view stays and the cursor band grows in it; the scope runs below it
// over the panel, which is drawn again afterwards when asked.
uint32_t WithCursor(Recorder recorder, uint8_t* start, uint8_t* end, bool reload_panel)
{
    if (ES.DispScope) GraphLoesch(PanelArea);
    RedrawView(Panel::Keep);
    SetCursorFrame();
    const uint32_t n = recorder(start, end);
    if (reload_panel) xload(0);
    return n;
}

// The scope runs over the cleared view; without it the view is shown.
uint32_t OverView(Recorder recorder, uint8_t* start, uint8_t* end)
{
    if (ES.DispScope == 0) RedrawView(Panel::Keep);
    return recorder(start, end);
}

uint32_t RecordStereo(uint8_t* start, uint8_t* end)
{
    if (ES.FullOszi) {
        GraphLoesch(WholeScreen);
        const uint32_t n = SB_Sdigi0(start, end);
        xload(0);
        return n;
    }
    GraphLoesch(ViewArea);
    if (ES.DispCurrent) return WithCursor(SB_Sdigi1, start, end, ES.DispScope != 0);
    return OverView(SB_Sdigi1, start, end);
}

uint32_t RecordMono(uint8_t* start, uint8_t* end)
{
    GraphLoesch(ViewArea);
    if (ES.DispCurrent) return WithCursor(SB_digi3, start, end, true);
    return OverView(SB_digi3, start, end);
}

uint32_t RecordByDmaFramed(uint8_t* start, uint8_t* end)
{
    WarmUp();
    const uint32_t n = ES.Stereo ? RecordStereo(start, end) : RecordMono(start, end);
    RedrawView(Panel::Keep);
    PARAdisp();
    return n;
}

// DMA needs a usable DMA block; without one a SoundBlaster records by
// processor. The A/D port's "DMA" mode is its small-box display.
uint8_t ChooseMode()
{
    if (ES.InpDMA == ByDma && SoundBlaster(ES.INsound) && !ES.DMABlockValid) return ByProcessor;
    return ES.InpDMA;
}

uint32_t Record(uint32_t start, uint32_t end, uint16_t period)
{
    const uint8_t mode = ChooseMode();
    if (mode == ByProcessor) {
        GraphLoesch(ViewArea);
        return digi(ES.VOCp + start, ES.VOCp + end, period, ByProcessor);
    }
    return mode == ByDma ? digi(ES.VOCp + start, ES.VOCp + end, period, ByDma) : 0;
}

}  // namespace

uint32_t digi(uint8_t* start, uint8_t* end, uint16_t period, uint8_t mode)
{
    ES.DispAdd = 0;
    SetMapMask(AllPlanes);
    if (SoundBlaster(ES.INsound)) {
        if (mode == ByProcessor) return SB_digi0(start, end, period);
        if (mode == ByDma && ES.DMABlockValid) return RecordByDmaFramed(start, end);
        return 0;
    }
    if (ES.INsound == DevicePort) {
        if (mode == ByProcessor) return AD_digi0(start, end, period);
        if (mode == ByDma) return AD_digi1(start, end, period);
    }
    return 0;
}

// The recorders never store past the edit buffer, so VOClast stays within
// VOClength.
void Digital(uint32_t start, uint32_t end)
{
    ES.ColorCycleVal = RecordingPulseEntry;
    if (ES.INsound == DeviceNone) return;
    end = std::min(end, ES.VOClength);
    if (start >= end) return;
    const auto period = static_cast<uint16_t>(TimerPeriod());
    SetDspRate(NormalSpeedRecording());
    SetColourStep();
    mouse_(0);
    if (ES.Ton == 0 || ES.INsound == DeviceSBPro) speaker(0);
    SaveEditBytes(start, end);
    const uint32_t n = Record(start, end, period);
    if (n != 0 && start + n > ES.VOClast) ES.VOClast = start + n;
    PARAdisp();
    RedrawView(Panel::Keep);
    SetColor(RecordingPulseEntry, 255, 255, 255);
    speaker(1);
    mouse_(1);
}

void Oszi(uint32_t)
{
    if (ES.Ton == 0 || ES.INsound == DeviceSBPro) speaker(0);
    mouse_(0);
    GraphLoesch(ViewArea);
    uint8_t scratch[MonitorScratchBytes] = {};
    if (ES.INsound == DeviceSB1 || ES.INsound == DeviceSBPro) SB_oszi0(scratch);
    else if (ES.INsound == DevicePort) AD_oszi0(scratch);
    RedrawView(Panel::Redraw);
    mouse_(1);
    speaker(1);
}
