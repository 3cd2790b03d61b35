// The mixer chip of the SoundBlaster Pro: volumes, recording source and
// filters, and the stereo switch of the output.
//
// Ports (base + offset):
//   base+4  register index
//   base+5  register data
//
// Registers. Volumes are two nibbles, left high and right low.
//   0x00  reset: writing puts every register back to its power-on value
//   0x02  master volume at the earlier mixer's address; reads back as written
//   0x04  voice (DSP) volume
//   0x08  CD volume at the earlier mixer's address; reads back as written
//   0x0A  microphone volume: 3 bits, bits 0-2
//   0x0C  input control: bits 1-2 source (00 mic, 01 CD, 11 line),
//         bit 3 high filter frequency, bit 5 input filter off
//   0x0E  output control: bit 1 stereo, bit 5 output filter off
//   0x22  master volume as the Pro keeps it: 3 bits a side (bits 0 and 4 read 1)
//   0x26  FM volume, as 0x22
//   0x28  CD volume, as 0x22
//   0x2E  line volume
//   0x32  master volume at the later mixer's address; reads back as written
//
// Master volume is one setting with three addresses (0x02, 0x22, 0x32): a
// write to any of them sets what is heard, 0x02 and 0x32 each read back the
// byte last written to them, 0x22 reads the setting in the Pro's format. CD
// volume has the two addresses 0x08 and 0x28 in the same way.
#pragma once

#include <array>
#include <cstdint>

#include "machine/audio.h"
#include "machine/port_bus.h"

namespace machine {

class SbMixer final : public PortDevice {
public:
    enum class Offset : uint16_t { Index = 0x4, Data = 0x5 };

    enum class Register : uint8_t {
        Reset = 0x00,
        MasterEarly = 0x02,
        Voice = 0x04,
        CdEarly = 0x08,
        Mic = 0x0A,
        InputControl = 0x0C,
        OutputControl = 0x0E,
        Master = 0x22,
        Fm = 0x26,
        Cd = 0x28,
        Line = 0x2E,
        MasterLate = 0x32,
    };
    static constexpr std::array<Register, 11> Registers
        = {Register::MasterEarly,  Register::Voice,         Register::CdEarly,   Register::Mic,
           Register::InputControl, Register::OutputControl, Register::Master,    Register::Fm,
           Register::Cd,           Register::Line,          Register::MasterLate};

    // The Pro's filters: a low-pass at 3.2 kHz, or 8.8 kHz for input when
    // the high frequency is chosen.
    static constexpr int LowFilterHz = 3200;
    static constexpr int HighFilterHz = 8800;

    explicit SbMixer(uint16_t base);

    uint8_t read(uint16_t port) override;
    void write(uint16_t port, uint8_t value) override;

    // A register as a read of the data port would return it.
    uint8_t get(Register reg) const;
    void set(Register reg, uint8_t value);

    // How loud the voice channel is heard (master times voice volume); Mono
    // takes the mean of both sides.
    float output_gain(AudioChannel channel) const;
    bool stereo_output() const;
    int output_low_pass_hz() const;  // 0: filter off
    int input_low_pass_hz() const;   // 0: filter off

private:
    static constexpr uint8_t MicBits = 0x07;
    static constexpr uint8_t StereoBit = 0x02;         // output control
    static constexpr uint8_t HighFrequencyBit = 0x08;  // input control
    static constexpr uint8_t FilterOffBit = 0x20;      // input and output control

    void reset();
    uint8_t raw(Register reg) const { return registers_[static_cast<uint8_t>(reg)]; }
    uint8_t& raw(Register reg) { return registers_[static_cast<uint8_t>(reg)]; }

    uint16_t base_;
    uint8_t index_ = 0;                     // base+4
    std::array<uint8_t, 256> registers_{};  // bytes as written, by register number
    uint8_t master_ = 0;                    // the master volume heard
    uint8_t cd_ = 0;                        // the CD volume
};

}  // namespace machine
