// A machine reduced to what the sound hardware needs: a virtual clock, the
// port bus, conventional memory and the devices, driven the way the Machine
// drives them (bring the devices up to date, access the port, 1 us passes).
// The helpers speak to the card exactly as the editor's sound code does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "machine/audio.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "machine/memory.h"
#include "machine/port_bus.h"
#include "machine/sound/sound_hardware.h"

namespace sound_test {

struct Heard {
    int64_t t_ns;
    machine::AudioChannel channel;
    uint8_t value;
    float gain;
};

class RecordingOut final : public machine::AudioOut {
public:
    void sample(int64_t t_ns, machine::AudioChannel channel, uint8_t value, float gain) override
    {
        heard.push_back({t_ns, channel, value, gain});
    }
    void set_low_pass(int64_t, int cutoff_hz) override { low_pass_hz = cutoff_hz; }
    std::vector<Heard> heard;
    int low_pass_hz = 0;
};

// An input whose sample is a function of time and side.
class FunctionIn final : public machine::AudioIn {
public:
    explicit FunctionIn(std::function<uint8_t(int64_t, machine::AudioChannel)> f)
        : f_(std::move(f))
    {
    }
    uint8_t sample(int64_t t_ns, machine::AudioChannel channel) override { return f_(t_ns, channel); }

private:
    std::function<uint8_t(int64_t, machine::AudioChannel)> f_;
};

// The DMA registers of channels 0, 1 and 3: page, address, count.
struct DmaPorts {
    uint16_t page, address, count;
};
inline DmaPorts dma_ports(int channel)
{
    switch (channel) {
    case 0: return {0x87, 0x00, 0x01};
    case 3: return {0x82, 0x06, 0x07};
    default: return {0x83, 0x02, 0x03};
    }
}

constexpr uint32_t BlockAddress = 0x90000;  // segment 0x9000, as the companion loader places it
constexpr uint32_t BlockBytes = 64000;

struct Rig {
    explicit Rig(machine::CardModel card = machine::CardModel::SbPro, uint16_t base = 0x220, uint8_t dma = 1,
                 machine::AudioIn* in = nullptr)
        : clock(machine::Clock::Mode::Virtual)
    {
        options.virtual_time = true;
        options.card = card;
        options.sb_base = base;
        options.sb_dma = dma;
        hw = std::make_unique<machine::SoundHardware>(options, clock, bus, memory, &sound, in);
    }

    uint8_t in(uint16_t port)
    {
        hw->catch_up();
        uint8_t value = bus.read(port);
        clock.advance_ns(machine::Clock::PortAccessNs);
        return value;
    }
    void out(uint16_t port, uint8_t value)
    {
        hw->catch_up();
        bus.write(port, value);
        clock.advance_ns(machine::Clock::PortAccessNs);
    }
    void pass_us(int64_t us)
    {
        clock.advance_ns(us * 1000);
        hw->catch_up();
    }

    // The DSP byte protocol.
    uint16_t base() const { return options.sb_base; }
    void dsp_write(uint8_t value)
    {
        while (in(base() + 0xC) & 0x80) {
        }
        out(base() + 0xC, value);
    }
    uint8_t dsp_read()
    {
        while (!(in(base() + 0xE) & 0x80)) {
        }
        return in(base() + 0xA);
    }
    // The quick reset that ends every DMA engine.
    void quick_reset()
    {
        out(base() + 6, 1);
        out(base() + 6, 0);
        for (int i = 0; i < 12000 && in(base() + 0xA) != 0xAA; ++i) {
        }
    }
    void mixer_set(uint8_t reg, uint8_t value)
    {
        out(base() + 4, reg);
        out(base() + 5, value);
    }
    uint8_t mixer_get(uint8_t reg)
    {
        out(base() + 4, reg);
        return in(base() + 5);
    }

    // The DMA controller programmed for one block as the engines do it
    // (steps 1 to 7), mode 0x48 + channel for output, 0x44 + channel for input.
    void program_dma(bool output, uint32_t address = BlockAddress, uint16_t count = BlockBytes - 1)
    {
        int channel = options.sb_dma;
        DmaPorts ports = dma_ports(channel);
        out(0x0A, static_cast<uint8_t>(channel + 4));
        out(0x0C, 0);
        out(0x0B, static_cast<uint8_t>((output ? 0x48 : 0x44) + channel));
        out(ports.address, static_cast<uint8_t>(address));
        out(ports.address, static_cast<uint8_t>(address >> 8));
        out(ports.page, static_cast<uint8_t>(address >> 16));
        out(ports.count, static_cast<uint8_t>(count));
        out(ports.count, static_cast<uint8_t>(count >> 8));
        out(0x0A, static_cast<uint8_t>(channel));
    }
    // Lets virtual time jump to the next change of the card, as the Machine
    // may when a poll keeps seeing the same answer.
    void jump_to_next_change()
    {
        int64_t next = hw->next_change_ns();
        if (next != INT64_MAX) clock.advance_to_ns(next);
    }
    uint16_t dma_count()
    {
        uint16_t port = dma_ports(options.sb_dma).count;
        uint8_t low = in(port);
        return static_cast<uint16_t>(low | in(port) << 8);
    }

    machine::Options options;
    machine::Clock clock;
    machine::PortBus bus;
    machine::Memory memory;
    RecordingOut sound;  // what reached the DAC and the D/A port
    std::unique_ptr<machine::SoundHardware> hw;
};

}  // namespace sound_test
