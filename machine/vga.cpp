#include "machine/vga.h"

#include <algorithm>
#include <cstring>

namespace machine {

namespace {

constexpr uint8_t ModeGraphics640x480 = 0x12;
constexpr uint8_t MapMaskRegister = 2;     // sequencer register that selects the written planes
constexpr uint8_t WriteModeBits = 0x03;    // graphics mode register bits 0-1
constexpr uint8_t ReadModeBit = 0x08;      // graphics mode register bit 3
constexpr uint8_t RotateCountBits = 0x07;  // data rotate register bits 0-2
constexpr int AluFunctionShift = 3;        // data rotate register bits 3-4

// The mode-12h attribute controller maps colour numbers to these DAC entries.
constexpr std::array<uint8_t, 16> DefaultAttribute = {
    0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// Intensities of the EGA-compatible part of the default palette: a primary
// bit gives two thirds of full scale, a secondary bit one third.
constexpr uint8_t PrimaryLevel = 42;
constexpr uint8_t SecondaryLevel = 21;

// Every plane whose bit is set in the four-bit mask gets 0xFF in its byte.
uint32_t expand_planes(uint8_t mask)
{
    uint32_t wide = 0;
    for (int k = 0; k < Vga::PlaneCount; ++k)
        if (mask & (1u << k)) wide |= 0xFFu << (8 * k);
    return wide;
}

uint8_t rotate_right(uint8_t value, int count)
{
    count &= 7;
    return static_cast<uint8_t>((value >> count) | (value << ((8 - count) & 7)));
}

}  // namespace

Vga::Vga() : planes_(PlaneCount * PlaneBytes, 0)
{
    set_mode(0x03);  // the machine starts in text mode with the BIOS palette
}

uint8_t Vga::read(uint16_t port)
{
    switch (static_cast<Port>(port)) {
    case Port::SequencerIndex: return sequencer_.index;
    case Port::SequencerData: return sequencer_.index == MapMaskRegister ? sequencer_.map_mask : 0;
    case Port::DacReadIndex: return dac_.last_was_read ? 0x03 : 0x00;
    case Port::DacWriteIndex: return dac_.write_index;
    case Port::DacData: return read_dac_data();
    case Port::GraphicsIndex: return graphics_controller_.index;
    case Port::GraphicsData: return graphics_register(graphics_controller_.index);
    }
    return PortBus::OpenBus;
}

void Vga::write(uint16_t port, uint8_t value)
{
    switch (static_cast<Port>(port)) {
    case Port::SequencerIndex: sequencer_.index = value & 0x07; break;
    case Port::SequencerData:
        if (sequencer_.index == MapMaskRegister) sequencer_.map_mask = value & AllPlanes;
        break;
    case Port::DacReadIndex:
        dac_.read_index = value;
        dac_.read_component = 0;
        dac_.last_was_read = true;
        break;
    case Port::DacWriteIndex:
        dac_.write_index = value;
        dac_.write_component = 0;
        dac_.last_was_read = false;
        break;
    case Port::DacData: write_dac_data(value); break;
    case Port::GraphicsIndex: graphics_controller_.index = value & 0x0F; break;
    case Port::GraphicsData: write_graphics_register(value); break;
    }
}

uint8_t Vga::graphics_register(uint8_t index) const
{
    const GraphicsController& g = graphics_controller_;
    switch (index) {
    case 0: return g.set_reset;
    case 1: return g.enable_set_reset;
    case 2: return g.colour_compare;
    case 3: return g.rotate_function;
    case 4: return g.read_map_select;
    case 5: return g.mode;
    case 6: return g.misc;
    case 7: return g.colour_dont_care;
    case 8: return g.bit_mask;
    }
    return PortBus::OpenBus;
}

void Vga::write_graphics_register(uint8_t value)
{
    GraphicsController& g = graphics_controller_;
    switch (g.index) {
    case 0: g.set_reset = value & AllPlanes; break;
    case 1: g.enable_set_reset = value & AllPlanes; break;
    case 2: g.colour_compare = value & AllPlanes; break;
    case 3: g.rotate_function = value & 0x1F; break;
    case 4: g.read_map_select = value & 0x03; break;
    case 5: g.mode = value & 0x7B; break;
    case 6: g.misc = value & 0x0F; break;
    case 7: g.colour_dont_care = value & AllPlanes; break;
    case 8: g.bit_mask = value; break;
    }
}

void Vga::write_dac_data(uint8_t value)
{
    dac_.pending[dac_.write_component] = value & DacComponentMask;
    if (++dac_.write_component < 3) return;
    set_dac(dac_.write_index, dac_.pending[0], dac_.pending[1], dac_.pending[2]);
    dac_.write_component = 0;
    ++dac_.write_index;
}

uint8_t Vga::read_dac_data()
{
    uint8_t value = dac_.entries[dac_.read_index * 3 + dac_.read_component];
    if (++dac_.read_component == 3) {
        dac_.read_component = 0;
        ++dac_.read_index;
    }
    return value;
}

uint8_t Vga::cpu_read(uint16_t offset)
{
    latches_ = 0;
    for (int k = 0; k < PlaneCount; ++k) latches_ |= uint32_t{plane(k)[offset]} << (8 * k);
    const GraphicsController& g = graphics_controller_;
    if (!(g.mode & ReadModeBit)) return plane(g.read_map_select)[offset];
    // Read mode 1: a bit is set where the pixel matches the compare colour
    // in every plane that takes part.
    uint8_t match = 0xFF;
    for (int k = 0; k < PlaneCount; ++k) {
        if (!(g.colour_dont_care & (1u << k))) continue;
        uint8_t wanted = (g.colour_compare & (1u << k)) ? 0xFF : 0x00;
        match &= static_cast<uint8_t>(~(plane(k)[offset] ^ wanted));
    }
    return match;
}

void Vga::cpu_write(uint16_t offset, uint8_t value)
{
    uint32_t data = write_mode_data(value);
    uint8_t mask = sequencer_.map_mask;
    for (int k = 0; k < PlaneCount; ++k)
        if (mask & (1u << k)) plane(k)[offset] = static_cast<uint8_t>(data >> (8 * k));
}

// The four plane bytes a CPU write produces, before the map mask selects
// which of them are stored.
uint32_t Vga::write_mode_data(uint8_t value) const
{
    const GraphicsController& g = graphics_controller_;
    uint32_t bit_mask = g.bit_mask * 0x01010101u;
    uint32_t data = 0;
    switch (g.mode & WriteModeBits) {
    case 0: {
        uint32_t rotated = rotate_right(value, g.rotate_function & RotateCountBits) * 0x01010101u;
        uint32_t from_set_reset = expand_planes(g.enable_set_reset);
        data = apply_alu((rotated & ~from_set_reset) | (expand_planes(g.set_reset) & from_set_reset));
        break;
    }
    case 1: return latches_;
    case 2: data = apply_alu(expand_planes(value & AllPlanes)); break;
    case 3:
        bit_mask &= rotate_right(value, g.rotate_function & RotateCountBits) * 0x01010101u;
        data = apply_alu(expand_planes(g.set_reset));
        break;
    }
    return (data & bit_mask) | (latches_ & ~bit_mask);
}

uint32_t Vga::apply_alu(uint32_t data) const
{
    switch (static_cast<AluFunction>((graphics_controller_.rotate_function >> AluFunctionShift) & 3)) {
    case AluFunction::Replace: return data;
    case AluFunction::And: return data & latches_;
    case AluFunction::Or: return data | latches_;
    case AluFunction::Xor: return data ^ latches_;
    }
    return data;
}

void Vga::set_mode(uint8_t mode)
{
    graphics_ = mode == ModeGraphics640x480;
    std::fill(planes_.begin(), planes_.end(), 0);
    latches_ = 0;
    sequencer_ = Sequencer{};
    graphics_controller_ = GraphicsController{};
    dac_ = Dac{};
    attribute_ = DefaultAttribute;
    refresh_on_ = true;
    load_default_palette();
}

// Entries 0-63 hold the 64 EGA colours that the attribute mapping selects
// from; the entries above stay black in the 16-colour modes.
void Vga::load_default_palette()
{
    for (int i = 0; i < 64; ++i) {
        auto level = [i](int primary_bit, int secondary_bit) {
            return static_cast<uint8_t>(((i >> primary_bit) & 1) * PrimaryLevel +
                                        ((i >> secondary_bit) & 1) * SecondaryLevel);
        };
        set_dac(static_cast<uint8_t>(i), level(2, 5), level(1, 4), level(0, 3));
    }
}

uint8_t Vga::pixel(int x, int y) const
{
    uint32_t offset = static_cast<uint32_t>(y * BytesPerRow + x / 8);
    uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
    uint8_t colour = 0;
    for (int k = 0; k < PlaneCount; ++k)
        if (plane(k)[offset] & bit) colour |= static_cast<uint8_t>(1u << k);
    return colour;
}

void Vga::set_dac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue)
{
    uint8_t* entry = &dac_.entries[index * 3];
    entry[0] = red & DacComponentMask;
    entry[1] = green & DacComponentMask;
    entry[2] = blue & DacComponentMask;
}

std::array<uint8_t, 3> Vga::dac(uint8_t index) const
{
    const uint8_t* entry = &dac_.entries[index * 3];
    return {entry[0], entry[1], entry[2]};
}

void Vga::copy_to_frame(Frame& frame) const
{
    for (int k = 0; k < PlaneCount; ++k)
        std::memcpy(frame.planes.data() + k * PlaneBytesVisible, plane(k), PlaneBytesVisible);
    frame.attribute = attribute_;
    frame.dac = dac_.entries;
    frame.graphics = graphics_;
    frame.refresh_on = refresh_on_;
}

}  // namespace machine
