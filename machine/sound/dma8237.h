// The 8237 DMA controller of the PC (the first one, 8-bit channels 0-3) with
// the page registers that give the address bits 16-23. A device asks for one
// byte cycle at a time; the controller moves that byte between conventional
// memory and the device and counts it.
//
// Ports:
//   0x00, 0x02, 0x04, 0x06  channel 0-3 address, low byte then high byte
//   0x01, 0x03, 0x05, 0x07  channel 0-3 count (bytes to move - 1), the same way
//   0x08  status (read: terminal count bits 0-3, cleared by the read) / command (write)
//   0x09  request (write; no device here uses software requests)
//   0x0A  single mask bit (bits 0-1 channel, bit 2 set)
//   0x0B  mode (bits 0-1 channel)
//   0x0C  clear the byte flip-flop
//   0x0D  master clear
//   0x0E  clear all mask bits
//   0x0F  write all mask bits
//   0x87, 0x83, 0x81, 0x82  page of channel 0, 1, 2, 3
#pragma once

#include <array>
#include <cstdint>

#include "machine/memory.h"
#include "machine/port_bus.h"

namespace machine {

class Dma8237 final : public PortDevice {
public:
    static constexpr int ChannelCount = 4;
    static constexpr uint16_t FirstPort = 0x00;
    static constexpr uint32_t PortCount = 0x10;

    enum class Port : uint16_t {
        Address0 = 0x00,
        Count0 = 0x01,
        Address1 = 0x02,
        Count1 = 0x03,
        Address2 = 0x04,
        Count2 = 0x05,
        Address3 = 0x06,
        Count3 = 0x07,
        StatusCommand = 0x08,
        Request = 0x09,
        SingleMask = 0x0A,
        Mode = 0x0B,
        ClearFlipFlop = 0x0C,
        MasterClear = 0x0D,
        ClearMasks = 0x0E,
        WriteMasks = 0x0F,
        Page0 = 0x87,
        Page1 = 0x83,
        Page2 = 0x81,
        Page3 = 0x82,
    };
    static constexpr std::array<Port, ChannelCount> PagePorts = {Port::Page0, Port::Page1, Port::Page2, Port::Page3};

    // Mode register bits 2-3: which way a byte cycle moves the byte.
    enum class Transfer : uint8_t { Verify = 0, ToMemory = 1, FromMemory = 2, Illegal = 3 };

    explicit Dma8237(Memory& memory)
        : memory_(memory)
    {
    }

    uint8_t read(uint16_t port) override;
    void write(uint16_t port, uint8_t value) override;

    // The channel answers a device's request: it exists and is not masked.
    bool ready(int channel) const { return channel >= 0 && channel < ChannelCount && !channels_[channel].masked; }
    // One byte cycle on a ready channel. In a transfer to memory `data` is the
    // device's byte; from memory it receives the byte read. Returns false, and
    // moves nothing, while the channel is masked.
    bool service(int channel, uint8_t& data);

    uint16_t current_count(int channel) const { return channels_[channel].count; }
    uint32_t current_address(int channel) const;

private:
    struct ModeRegister {  // port 0x0B
        uint8_t value = 0;
        static constexpr uint8_t AutoInitBit = 0x10;
        static constexpr uint8_t DecrementBit = 0x20;
        Transfer transfer() const { return static_cast<Transfer>((value >> 2) & 3); }
        bool auto_init() const { return value & AutoInitBit; }
        bool decrement() const { return value & DecrementBit; }
    };

    struct Channel {
        // Programmed registers (the base values reload an auto-init channel).
        uint16_t base_address = 0;
        uint16_t base_count = 0;
        uint8_t page = 0;  // page register
        ModeRegister mode;
        // Working registers.
        uint16_t address = 0;
        uint16_t count = 0;
        bool masked = true;  // every channel is masked after power-on and master clear
    };

    uint8_t read_word(uint16_t word);
    void write_word(uint16_t& base, uint16_t& working, uint8_t value);
    void set_masks(uint8_t bits);
    void master_clear();
    void terminal_count(int index);
    uint8_t read_status();

    Memory& memory_;
    std::array<Channel, ChannelCount> channels_;
    bool high_byte_next_ = false;  // the byte flip-flop shared by all 16-bit registers
    uint8_t terminal_counts_ = 0;  // status bits 0-3
};

}  // namespace machine
