/*
 * Carries the out-of-line part of the mode-12h VGA model: port reads, the DAC's index and
 * component sequencing, read mode 1, the write modes with rotation and ALU function, the mode set
 * and the default palette. A CPU read loads latches_, which the write paths and the ALU combine
 * with the CPU byte. The bit mask then picks, bit by bit, between the computed data and the
 * latches, and cpu_write's map mask picks the planes. Changes to display memory, the DAC, the mode
 * or refresh raise changes_, so equal counts mean an equal frame. The constructor runs set_mode,
 * so registers and palette are valid from the start.
 */
#include "machine/vga.h"

#include <algorithm>
#include <cstring>

namespace machine {

namespace {

constexpr uint8_t ModeGraphics640x480 = 0x12;

// The mode-12h attribute controller maps colour numbers to these DAC entries.
constexpr std::array<uint8_t, 16> DefaultAttribute = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// Intensities of the EGA-compatible part of the default palette: a primary
// bit gives two thirds of full scale, a secondary bit one third.
constexpr uint8_t PrimaryLevel = 42;
constexpr uint8_t SecondaryLevel = 21;

// count &= 7 keeps both shifts below 8, and (8 - count) & 7 turns a zero rotation into a shift of
// 0, not 8. Example: rotate_right(0x81, 1) = 0x40 | 0x80 = 0xC0.
uint8_t rotate_right(uint8_t value, int count)
{
    count &= 7;
    return static_cast<uint8_t>((value >> count) | (value << ((8 - count) & 7)));
}

}  // namespace

Vga::Vga()
    : planes_(PlaneCount * PlaneBytes, 0)
{
    set_mode(0x03);  // the machine starts in text mode with the BIOS palette
}

uint8_t Vga::read(uint16_t port)
{
    switch (static_cast<Port>(port)) {
    case Port::SequencerIndex: return sequencer_.index;
    // Only the map mask register is modelled, so any other sequencer index reads 0.
    case Port::SequencerData: return sequencer_.index == MapMaskRegister ? sequencer_.map_mask : 0;
    case Port::DacReadIndex: return dac_.last_was_read ? 0x03 : 0x00;
    case Port::DacWriteIndex: return dac_.write_index;
    case Port::DacData: return read_dac_data();
    case Port::GraphicsIndex: return gc_index_;
    case Port::GraphicsData: return graphics_register(gc_index_);
    }
    // The unhandled ports in the range, 0x3C6 and 0x3CA to 0x3CD, read as open bus.
    return PortBus::OpenBus;
}

void Vga::write_dac_port(uint16_t port, uint8_t value)
{
    switch (static_cast<Port>(port)) {
    // Setting either index restarts its component sequence at red.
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
    default: break;
    }
}

uint8_t Vga::graphics_register(uint8_t index) const
{
    return index < GraphicsRegisterCount ? gc_[index] : PortBus::OpenBus;
}

void Vga::write_dac_data(uint8_t value)
{
    dac_.pending[dac_.write_component] = value & DacComponentMask;
    // Nothing reaches the entry until blue arrives. Then the index moves on, so successive triples
    // fill successive entries, and 255 wraps to 0.
    if (++dac_.write_component < 3) return;
    set_dac(dac_.write_index, dac_.pending[0], dac_.pending[1], dac_.pending[2]);
    dac_.write_component = 0;
    ++dac_.write_index;
}

uint8_t Vga::read_dac_data()
{
    // The largest offset is 255 * 3 + 2 = 767, inside the 768 entries.
    uint8_t value = dac_.entries[dac_.read_index * 3 + dac_.read_component];
    if (++dac_.read_component == 3) {
        dac_.read_component = 0;
        ++dac_.read_index;
    }
    return value;
}

// Read mode 1: a bit is set where the pixel matches the compare colour in
// every plane that takes part.
uint8_t Vga::compare_colour() const
{
    // Starting at all ones means planes left out by colour don't care never clear a bit; with
    // don't care 0 every read gives 0xFF. With compare 5 over all planes, a bit is set where
    // planes 0 and 2 are 1 and planes 1 and 3 are 0.
    uint8_t match = 0xFF;
    for (int k = 0; k < PlaneCount; ++k) {
        if (!(gc_[ColourDontCare] & (1u << k))) continue;
        uint8_t wanted = (gc_[ColourCompare] & (1u << k)) ? 0xFF : 0x00;
        match &= static_cast<uint8_t>(~(static_cast<uint8_t>(latches_ >> (8 * k)) ^ wanted));
    }
    return match;
}

void Vga::rewrite_each(uint16_t offset, uint16_t step, uint32_t count)
{
    // Each cpu_read reloads the latches, so each write's bit mask merges against that byte's own
    // planes.
    for (uint32_t i = 0; i < count; ++i, offset = static_cast<uint16_t>(offset + step))
        cpu_write(offset, cpu_read(offset));
}

void Vga::write_each(uint16_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i) cpu_write(static_cast<uint16_t>(offset + i), static_cast<uint8_t>(value >> (8 * i)));
}

// Every write mode with rotation and ALU function.
uint32_t Vga::other_write_mode_data(uint8_t value) const
{
    const uint8_t rotate = gc_[RotateFunction] & RotateCountBits;
    uint32_t bit_mask = gc_[BitMask] * 0x01010101u;
    uint32_t data = 0;
    switch (gc_[Mode] & WriteModeBits) {
    case 0: {
        uint32_t rotated = rotate_right(value, rotate) * 0x01010101u;
        uint32_t from_set_reset = ExpandedPlanes[gc_[EnableSetReset]];
        data = apply_alu((rotated & ~from_set_reset) | (ExpandedPlanes[gc_[SetReset]] & from_set_reset));
        break;
    }
    // Write mode 1 stores the latches whole, past the bit mask; the map mask still applies in
    // cpu_write.
    case 1: return latches_;
    // Write mode 2 spreads the low four CPU bits, one to each plane, across a whole byte.
    case 2: data = apply_alu(ExpandedPlanes[value & AllPlanes]); break;
    case 3:
        // Write mode 3 uses the rotated CPU byte as a further bit mask over the set/reset colour.
        bit_mask &= rotate_right(value, rotate) * 0x01010101u;
        data = apply_alu(ExpandedPlanes[gc_[SetReset]]);
        break;
    }
    return (data & bit_mask) | (latches_ & ~bit_mask);
}

uint32_t Vga::apply_alu(uint32_t data) const
{
    switch (static_cast<AluFunction>((gc_[RotateFunction] >> AluFunctionShift) & 3)) {
    case AluFunction::Replace: return data;
    case AluFunction::And: return data & latches_;
    case AluFunction::Or: return data | latches_;
    case AluFunction::Xor: return data ^ latches_;
    }
    return data;
}

void Vga::set_mode(uint8_t mode)
{
    ++changes_;
    graphics_ = mode == ModeGraphics640x480;
    std::fill(planes_.begin(), planes_.end(), 0);
    latches_ = 0;
    sequencer_ = Sequencer{};
    gc_index_ = 0;
    gc_ = GraphicsRegisterDefaults;
    dac_ = Dac{};
    attribute_ = DefaultAttribute;
    refresh_on_ = true;
    load_default_palette();
}

// Entries 0-63 hold the 64 EGA colours that the attribute mapping selects
// from; the entries above stay black in the 16-colour modes.
void Vga::load_default_palette()
{
    // Example: i = 20 has primary bit 2 and secondary bit 4, so it gives red 42, green 21, blue 0;
    // DefaultAttribute sends colour 6 there. i = 56 has all three secondary bits and gives 21, 21,
    // 21.
    for (int i = 0; i < 64; ++i) {
        auto level = [i](int primary_bit, int secondary_bit) {
            return static_cast<uint8_t>(((i >> primary_bit) & 1) * PrimaryLevel
                                        + ((i >> secondary_bit) & 1) * SecondaryLevel);
        };
        set_dac(static_cast<uint8_t>(i), level(2, 5), level(1, 4), level(0, 3));
    }
}

uint8_t Vga::pixel(int x, int y) const
{
    // Pixel x is bit 7 - x % 8 of its byte, and plane k gives colour bit k.
    uint32_t offset = static_cast<uint32_t>(y * BytesPerRow + x / 8);
    uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
    uint8_t colour = 0;
    for (int k = 0; k < PlaneCount; ++k)
        if (plane(k)[offset] & bit) colour |= static_cast<uint8_t>(1u << k);
    return colour;
}

void Vga::set_dac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue)
{
    ++changes_;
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
    // Only the visible bytes of each plane are copied, packed back to back in frame.planes.
    for (int k = 0; k < PlaneCount; ++k)
        std::memcpy(frame.planes.data() + k * PlaneBytesVisible, plane(k), PlaneBytesVisible);
    frame.attribute = attribute_;
    frame.dac = dac_.entries;
    frame.graphics = graphics_;
    frame.refresh_on = refresh_on_;
}

}  // namespace machine
