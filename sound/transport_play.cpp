// Playing: the rate settings, the screen each engine expects, pass after
// pass with Repeat, the Scroll Lock marks and the redraw afterwards.
#include <algorithm>

#include "platform/pc.h"
#include "sound/dsp_access.h"
#include "sound/engines.h"
#include "sound/mixer_access.h"
#include "sound/transport.h"
#include "state/device_codes.h"
#include "state/edit_state.h"
#include "ui/map_mask.h"
#include "ui/mouse.h"
#include "ui/panel.h"
#include "ui/pcx.h"
#include "ui/release_wait.h"
#include "ui/vga_draw.h"
#include "ui/view.h"

namespace {

constexpr uint32_t TimerHz = 1193180;              // PC timer ticks per second
constexpr uint32_t DspClockHz = 1000000;           // normal-speed time constant: 256 - 1e6 / rate
constexpr uint32_t DspHighSpeedClock = 256000000;  // high-speed: 65536 - 256e6 / rate
constexpr uint32_t HighestNormalSpeedHz = 22999;   // the normal-speed commands' limit
constexpr uint32_t FastPulseAboveHz = 22000;
constexpr uint8_t PlaybackPulseEntry = 2;  // DAC entry of colour 2
constexpr uint32_t LongestUnplayedRange = 3;
constexpr uint32_t ViewColumns = 640;
constexpr uint32_t ScopeBelowView = 256;  // DispAdd: the scope under the view

// GraphLoesch bands.
constexpr uint8_t ViewArea = 0, WholeScreen = 1, PanelArea = 2;
constexpr uint8_t MarkingPlane = 4;  // bit plane 2

bool SoundBlaster(uint8_t device) { return device == DeviceSB1 || device == DeviceSBPro || device == DeviceSB2; }

enum class Pass { Processor, Dma, None };

// DMA needs a SoundBlaster and a usable DMA block; the converter and a
// machine without the block are played by processor instead.
Pass ChoosePass()
{
    if (ES.OutDMA == 0) return Pass::Processor;
    if (ES.OutDMA != 1) return Pass::None;
    return SoundBlaster(ES.OUTsound) && ES.DMABlockValid ? Pass::Dma : Pass::Processor;
}

bool NormalSpeedPlayback()
{
    return ES.Stereo == 0 && (ES.OUTsound == DeviceSB1 || ES.PlaySpeed <= HighestNormalSpeedHz);
}

void SetOutputStereo(bool stereo)
{
    const uint32_t value = stereo ? ES.ADC1 | AdcStereoBit : ES.ADC1 & ~AdcStereoBit;
    SetMixPort(MixOutputReg, static_cast<uint8_t>(value));
}

// The cursor band grows in the view; the scope runs below it over the
// panel, which is put back afterwards.
void WithCursor(void (*engine)(uint8_t*, uint8_t*), uint8_t* start, uint8_t* end)
{
    if (ES.DispScope) GraphLoesch(PanelArea);
    ClearMarkingPlane();
    SetCursorFrame();
    engine(start, end);
    if (ES.DispScope) xload(0);
}

// The scope runs over the view itself.
void OverView(void (*engine)(uint8_t*, uint8_t*), uint8_t* start, uint8_t* end)
{
    if (ES.DispScope) GraphLoesch(ViewArea);
    engine(start, end);
}

void StereoDmaPass(uint8_t* start, uint8_t* end)
{
    SetOutputStereo(true);
    if (ES.FullOszi) {
        GraphLoesch(WholeScreen);
        SB_Splay0(start, end);
        xload(0);
    } else if (ES.DispCurrent) {
        WithCursor(SB_Splay1, start, end);
    } else {
        OverView(SB_Splay1, start, end);
    }
}

void MonoDmaPass(uint8_t* start, uint8_t* end)
{
    SetOutputStereo(false);
    if (ES.DispCurrent) WithCursor(SB_play3, start, end);
    else OverView(SB_play3, start, end);
    PARAdisp();
}

void OnePass(Pass pass, uint8_t* start, uint8_t* end, uint16_t period)
{
    switch (pass) {
    case Pass::Processor:
        GraphLoesch(ViewArea);
        play(start, end, period);
        break;
    case Pass::Dma:
        if (ES.Stereo) StereoDmaPass(start, end);
        else MonoDmaPass(start, end);
        break;
    case Pass::None: break;
    }
}

// Scroll Lock positions of a pass in the edit buffer become the marked
// area, as long as they lie within the sound and in order.
void TakeScrollLockMarks(const SampleRange& range)
{
    if (!InEditBuffer(range)) return;
    uint32_t first = ES.Auss0, last = ES.Auss1;
    if (ES.Aussx0) first = static_cast<uint32_t>(ES.Aussx0 - ES.VOCp);
    if (ES.Aussx1) last = static_cast<uint32_t>(ES.Aussx1 - ES.VOCp);
    const bool taken_inside = (!ES.Aussx0 || first <= ES.VOClast) && (!ES.Aussx1 || last <= ES.VOClast);
    if (first < last && taken_inside) {
        ES.Auss0 = first;
        ES.Auss1 = last;
    }
}

void PrepareMarks()
{
    const uint8_t flags = platform::low_read(platform::BiosKeyFlags0);
    platform::low_write(platform::BiosKeyFlags0, static_cast<uint8_t>(flags & ~platform::ScrollLockBit));
    ES.ScrLock = 0;
    ES.Aussx0 = nullptr;
    ES.Aussx1 = nullptr;
}

}  // namespace

uint32_t TimerPeriod() { return TimerHz / std::max<uint32_t>(ES.PlaySpeed, 1); }

void SetDspRate(bool normal_speed)
{
    const uint32_t rate = std::max<uint32_t>(ES.PlaySpeed, 1);
    ES.LowSpeed = normal_speed ? 1 : 0;
    if (normal_speed) ES.HighSpeedVar = static_cast<uint8_t>(256u - DspClockHz / rate);
    else ES.HighSpeedVar = static_cast<uint8_t>((65536u - DspHighSpeedClock / ((ES.Stereo + 1u) * rate)) >> 8);
}

void SetColourStep() { ES.ColorDif = ES.PlaySpeed > FastPulseAboveHz ? 1 : 2; }

void SetCursorFrame()
{
    ES.DispAnf = ES.VOCp + ES.Zoom[0][ES.ZoomNr];
    ES.DispEnd = ES.VOCp + ES.Zoom[1][ES.ZoomNr];
    ES.DispAdd = ScopeBelowView;
    ES.DispDelta = std::max<uint32_t>((ES.Zoom[1][ES.ZoomNr] - ES.Zoom[0][ES.ZoomNr]) / ViewColumns, 1);
}

void ClearMarkingPlane()
{
    SetMapMask(MarkingPlane);
    GraphLoesch(ViewArea);
    SetMapMask(AllPlanes);
}

void Abspielen(uint8_t* start, uint8_t* end)
{
    ES.ColorCycleVal = PlaybackPulseEntry;
    if (ES.OUTsound == DeviceNone) return;
    if (ES.OUTsound == DeviceSB1 || ES.OUTsound == DeviceSBPro) SB_speaker(1);
    const SampleRange range = RangeOf(start, end);
    if (range.end <= range.start || range.end - range.start <= LongestUnplayedRange) return;
    mouse_(0);
    const auto period = static_cast<uint16_t>(TimerPeriod());
    SetDspRate(NormalSpeedPlayback());
    PrepareMarks();
    ES.DispAdd = 0;
    SetColourStep();
    WaitForRelease();
    const Pass pass = ChoosePass();
    do {
        OnePass(pass, start, end, period);
    } while (ES.Repeat && !LeftCtrlHeld());
    if (pass == Pass::Processor) TakeScrollLockMarks(range);
    RedrawView(Panel::Redraw);
    PARAdisp();
    SetColor(PlaybackPulseEntry, 255, 255, 255);
    mouse_(1);
}

void PlayArea() { Abspielen(ES.VOCp + ES.Auss0, ES.VOCp + ES.Auss1); }
void PlayAll() { Abspielen(ES.VOCp, ES.VOCp + ES.VOClast); }
void PlayBuffer() { Abspielen(ES.BUFp, ES.BUFp + ES.BUFletzte); }
