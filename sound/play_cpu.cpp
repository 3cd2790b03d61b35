// Processor playback: one sample per timer period to the DSP's direct
// output or to the D/A port, drawn as a running trace over the screen.
#include "sound/dsp_access.h"
#include "sound/engines.h"
#include "state/device_codes.h"

namespace {

// A sweep draws columns 1 to 638; the keys are looked at between sweeps.
constexpr uint16_t SweepEndColumn = 639;
constexpr uint32_t SweepSamples = 638;

enum class CpuOutput { SoundBlaster, Converter };

// Start of a sweep: the stop key, then the Scroll Lock edges, which mark
// the position p. True: stop.
bool StopAtSweep(const SampleRange& range, uint32_t p)
{
    if (LeftCtrlHeld()) return true;
    const bool scroll_lock = ScrollLockOn();
    if (scroll_lock && ES.ScrLock == 0) {
        ES.ScrLock = 1;
        ES.Aussx0 = range.pointer(p);
    } else if (!scroll_lock && ES.ScrLock == 1) {
        ES.ScrLock = 0;
        ES.Aussx1 = range.pointer(p);
    }
    return false;
}

// The DSP takes its command before the dot is drawn and the sample after.
void SendSample(CpuOutput output, uint16_t x, uint8_t sample)
{
    if (output == CpuOutput::SoundBlaster) {
        Send_SBComm(DspDirectOut);
        Dot(x, sample, TraceColour);
        Send_SBComm(sample);
    } else {
        Dot(x, sample, TraceColour);
        platform::outb(static_cast<uint16_t>(ES.DAPort), sample);
    }
}

void PlayByProcessor(CpuOutput output, uint8_t* start, uint8_t* end, uint16_t period)
{
    const SampleRange range = RangeOf(start, end);
    TimerPace pace = StartTimerPacing();
    BeginDots();
    uint32_t p = range.start;
    uint16_t x = 0;
    bool stop = StopAtSweep(range, p);
    while (!stop) {
        if (++x == SweepEndColumn) {
            if (StopAtSweep(range, p)) break;
            x = 1;
        }
        WaitForTimer(pace, period);
        DotColumn(x);
        if (p - range.start >= SweepSamples) Dot(x, range.at(p - SweepSamples), EraseColour);
        SendSample(output, x, range.at(p));
        stop = ++p == range.end;
    }
    EndDots();
    platform::outb(PicMaskPort, PicAllEnabled);
}

}  // namespace

void play(uint8_t* start, uint8_t* end, uint16_t period)
{
    if (ES.OUTsound == DeviceSB1 || ES.OUTsound == DeviceSBPro) SB_play0(start, end, period);
    else if (ES.OUTsound == DevicePort) DA_play0(start, end, period);
}

void SB_play0(uint8_t* start, uint8_t* end, uint16_t period)
{
    PlayByProcessor(CpuOutput::SoundBlaster, start, end, period);
}

void DA_play0(uint8_t* start, uint8_t* end, uint16_t period)
{
    PlayByProcessor(CpuOutput::Converter, start, end, period);
}
