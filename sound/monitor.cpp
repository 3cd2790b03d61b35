// The input monitor: the live input as a running trace over the screen, as
// fast as the device delivers samples, until the left Ctrl key is held.
// Nothing is stored; the timer and the interrupt mask are left alone.
#include "platform/pc.h"
#include "sound/dsp_access.h"
#include "sound/engines.h"
#include "sound/record.h"

namespace {

constexpr uint16_t FirstColumn = 1;
constexpr uint16_t SweepEndColumn = 639;  // a sweep covers columns 1 .. 638
constexpr uint8_t MonitorColour = 11;
constexpr uint8_t ConverterStart = 0xFF;  // written to the A/D port before the first read

enum class MonitorInput { SoundBlaster, Converter };

uint8_t FetchSample(MonitorInput input)
{
    if (input == MonitorInput::SoundBlaster) return static_cast<uint8_t>(SB_in());
    return platform::inb(static_cast<uint16_t>(ES.ADPort));
}

// One sweep over columns 1 .. 638; the first one has no dots to erase.
void Sweep(MonitorInput input, uint8_t* scratch, bool erase)
{
    for (uint16_t x = FirstColumn; x < SweepEndColumn; ++x) {
        DotColumn(x);
        if (erase) Dot(x, scratch[x], EraseColour);
        scratch[x] = FetchSample(input);
        Dot(x, scratch[x], MonitorColour);
    }
}

void Monitor(MonitorInput input, uint8_t* scratch)
{
    if (input == MonitorInput::Converter) platform::outb(static_cast<uint16_t>(ES.ADPort), ConverterStart);
    BeginDots();
    for (bool erase = false; !LeftCtrlHeld(); erase = true) Sweep(input, scratch, erase);
    EndDots();
}

}  // namespace

void SB_oszi0(uint8_t* scratch) { Monitor(MonitorInput::SoundBlaster, scratch); }
void AD_oszi0(uint8_t* scratch) { Monitor(MonitorInput::Converter, scratch); }
