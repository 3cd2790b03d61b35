/*
 * Keeps the Pro mixer's registers as a 256-byte table of the bytes written, plus the heard master
 * and CD volumes, which any of their addresses sets. A write to the index port picks a register;
 * the data port then reads it through get or writes it through set. get reformats 0x22, 0x26 and
 * 0x28 into the Pro's 3-bit form. The DSP asks this class for gains, the stereo switch and the
 * filter frequencies.
 */
#include "machine/sound/sb_mixer.h"

namespace machine {

namespace {

// Volumes after power-on and after a reset through register 0x00.
constexpr uint8_t DefaultVolume = 0x99;       // master, voice, FM: middle of the range
constexpr uint8_t DefaultInputVolume = 0x11;  // CD and line
constexpr uint8_t DefaultControl = 0x11;      // input: microphone, filters on; output: mono, filter on
// A nibble of 0xF gives a gain of exactly 1.0.
constexpr float FullVolume = 15.0f;

// The Pro keeps 3 bits a side in bits 1-3 and 5-7; bits 0 and 4 read as 1.
uint8_t pro_volume(uint8_t value) { return static_cast<uint8_t>((value & 0xEE) | 0x11); }

float nibble_gain(uint8_t volume, AudioChannel channel)
{
    // Example: 0x99 gives 9/15 = 0.6 on each side.
    uint8_t nibble = channel == AudioChannel::Left ? volume >> 4 : volume & 0x0F;
    return nibble / FullVolume;
}

}  // namespace

SbMixer::SbMixer(uint16_t base)
    : base_(base)
{
    // Power-on goes through the same path as a write to register 0x00.
    reset();
}

uint8_t SbMixer::read(uint16_t port)
{
    switch (static_cast<Offset>(port - base_)) {
    case Offset::Index: return index_;
    case Offset::Data: return get(static_cast<Register>(index_));
    }
    return PortBus::OpenBus;
}

void SbMixer::write(uint16_t port, uint8_t value)
{
    switch (static_cast<Offset>(port - base_)) {
    case Offset::Index: index_ = value; break;
    case Offset::Data: set(static_cast<Register>(index_), value); break;
    }
}

uint8_t SbMixer::get(Register reg) const
{
    switch (reg) {
    case Register::Reset: return 0;
    case Register::Master: return pro_volume(master_);
    case Register::Cd: return pro_volume(cd_);
    case Register::Fm: return pro_volume(raw(reg));
    case Register::MasterEarly:
    case Register::Voice:
    case Register::CdEarly:
    case Register::Mic:
    case Register::InputControl:
    case Register::OutputControl:
    case Register::Line:
    case Register::MasterLate: return raw(reg);
    }
    return PortBus::OpenBus;  // no such register on the Pro
}

void SbMixer::set(Register reg, uint8_t value)
{
    switch (reg) {
    case Register::Reset: reset(); return;
    // Returns early so that only the masked 3 bits are stored, not the whole value at the end of
    // the function.
    case Register::Mic: raw(reg) = value & MicBits; return;
    case Register::MasterEarly:
    case Register::Master:
    case Register::MasterLate: master_ = value; break;
    case Register::CdEarly:
    case Register::Cd: cd_ = value; break;
    case Register::Voice:
    case Register::InputControl:
    case Register::OutputControl:
    case Register::Fm:
    case Register::Line: break;
    // Writes to unknown registers are dropped, and get answers open bus for them.
    default: return;  // no such register on the Pro
    }
    // Every alias keeps its own written byte, so 0x02 and 0x32 each read back what was last
    // written to them.
    raw(reg) = value;
}

void SbMixer::reset()
{
    // Zeroing first leaves registers not in the lists below, such as Mic, at 0.
    registers_.fill(0);
    for (Register reg : {Register::MasterEarly, Register::Master, Register::MasterLate, Register::Voice, Register::Fm})
        set(reg, DefaultVolume);
    for (Register reg : {Register::CdEarly, Register::Cd, Register::Line}) set(reg, DefaultInputVolume);
    set(Register::InputControl, DefaultControl);
    set(Register::OutputControl, DefaultControl);
}

float SbMixer::output_gain(AudioChannel channel) const
{
    // With the defaults (master 0x99, voice 0x99), each side is 0.6 × 0.6 = 0.36, so Mono is also
    // 0.36.
    if (channel == AudioChannel::Mono) return (output_gain(AudioChannel::Left) + output_gain(AudioChannel::Right)) / 2;
    return nibble_gain(master_, channel) * nibble_gain(raw(Register::Voice), channel);
}

bool SbMixer::stereo_output() const { return raw(Register::OutputControl) & StereoBit; }

int SbMixer::output_low_pass_hz() const { return raw(Register::OutputControl) & FilterOffBit ? 0 : LowFilterHz; }

int SbMixer::input_low_pass_hz() const
{
    uint8_t control = raw(Register::InputControl);
    if (control & FilterOffBit) return 0;
    // The default control byte 0x11 has bits 5 and 3 clear, so the filter is on at 3200 Hz.
    return control & HighFrequencyBit ? HighFilterHz : LowFilterHz;
}

}  // namespace machine
