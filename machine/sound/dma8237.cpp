#include "machine/sound/dma8237.h"

namespace machine {

namespace {

constexpr uint8_t ChannelBits = 0x03;  // mask, mode and request bytes: bits 0-1 select the channel
constexpr uint8_t MaskSetBit = 0x04;   // single mask byte: bit 2 set masks the channel

}  // namespace

uint8_t Dma8237::read(uint16_t port)
{
    switch (static_cast<Port>(port)) {
    case Port::Address0: return read_word(channels_[0].address);
    case Port::Count0: return read_word(channels_[0].count);
    case Port::Address1: return read_word(channels_[1].address);
    case Port::Count1: return read_word(channels_[1].count);
    case Port::Address2: return read_word(channels_[2].address);
    case Port::Count2: return read_word(channels_[2].count);
    case Port::Address3: return read_word(channels_[3].address);
    case Port::Count3: return read_word(channels_[3].count);
    case Port::StatusCommand: return read_status();
    case Port::Page0: return channels_[0].page;
    case Port::Page1: return channels_[1].page;
    case Port::Page2: return channels_[2].page;
    case Port::Page3: return channels_[3].page;
    case Port::Request:
    case Port::SingleMask:
    case Port::Mode:
    case Port::ClearFlipFlop:
    case Port::MasterClear:
    case Port::ClearMasks:
    case Port::WriteMasks: return PortBus::OpenBus;  // write only
    }
    return PortBus::OpenBus;
}

void Dma8237::write(uint16_t port, uint8_t value)
{
    Channel& selected = channels_[value & ChannelBits];
    switch (static_cast<Port>(port)) {
    case Port::Address0: write_word(channels_[0].base_address, channels_[0].address, value); break;
    case Port::Count0: write_word(channels_[0].base_count, channels_[0].count, value); break;
    case Port::Address1: write_word(channels_[1].base_address, channels_[1].address, value); break;
    case Port::Count1: write_word(channels_[1].base_count, channels_[1].count, value); break;
    case Port::Address2: write_word(channels_[2].base_address, channels_[2].address, value); break;
    case Port::Count2: write_word(channels_[2].base_count, channels_[2].count, value); break;
    case Port::Address3: write_word(channels_[3].base_address, channels_[3].address, value); break;
    case Port::Count3: write_word(channels_[3].base_count, channels_[3].count, value); break;
    case Port::StatusCommand: break;  // command: only the PC's own setting is supported
    case Port::Request: break;
    case Port::SingleMask: selected.masked = value & MaskSetBit; break;
    case Port::Mode: selected.mode.value = value; break;
    case Port::ClearFlipFlop: high_byte_next_ = false; break;
    case Port::MasterClear: master_clear(); break;
    case Port::ClearMasks: set_masks(0); break;
    case Port::WriteMasks: set_masks(value); break;
    case Port::Page0: channels_[0].page = value; break;
    case Port::Page1: channels_[1].page = value; break;
    case Port::Page2: channels_[2].page = value; break;
    case Port::Page3: channels_[3].page = value; break;
    }
}

uint32_t Dma8237::current_address(int channel) const
{
    return uint32_t{channels_[channel].page} << 16 | channels_[channel].address;
}

// The address register steps within its 64 KB page; the page register does
// not follow, as on the PC.
bool Dma8237::service(int index, uint8_t& data)
{
    if (!ready(index)) return false;
    Channel& channel = channels_[index];
    uint32_t physical = current_address(index);
    switch (channel.mode.transfer()) {
    case Transfer::FromMemory: data = memory_.read(physical); break;
    case Transfer::ToMemory: memory_.write(physical, data); break;
    case Transfer::Verify:
    case Transfer::Illegal: data = PortBus::OpenBus; break;
    }
    channel.address = static_cast<uint16_t>(channel.mode.decrement() ? channel.address - 1 : channel.address + 1);
    if (channel.count-- == 0) terminal_count(index);  // the count wraps to 0xFFFF
    return true;
}

// At terminal count an auto-init channel starts again from its base
// registers; any other channel masks itself.
void Dma8237::terminal_count(int index)
{
    Channel& channel = channels_[index];
    terminal_counts_ |= static_cast<uint8_t>(1 << index);
    if (!channel.mode.auto_init()) {
        channel.masked = true;
        return;
    }
    channel.address = channel.base_address;
    channel.count = channel.base_count;
}

uint8_t Dma8237::read_word(uint16_t word)
{
    bool high = high_byte_next_;
    high_byte_next_ = !high_byte_next_;
    return static_cast<uint8_t>(high ? word >> 8 : word);
}

// A write sets the base and the working register together.
void Dma8237::write_word(uint16_t& base, uint16_t& working, uint8_t value)
{
    base = high_byte_next_ ? static_cast<uint16_t>((base & 0x00FF) | value << 8)
                           : static_cast<uint16_t>((base & 0xFF00) | value);
    working = base;
    high_byte_next_ = !high_byte_next_;
}

void Dma8237::set_masks(uint8_t bits)
{
    for (int i = 0; i < ChannelCount; ++i) channels_[i].masked = bits & (1 << i);
}

void Dma8237::master_clear()
{
    set_masks(0x0F);
    high_byte_next_ = false;
    terminal_counts_ = 0;
}

// Terminal count bits are cleared by reading them; no request is pending
// from the CPU's point of view (bits 4-7 read 0).
uint8_t Dma8237::read_status()
{
    uint8_t status = terminal_counts_;
    terminal_counts_ = 0;
    return status;
}

}  // namespace machine
