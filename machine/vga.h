// The VGA card in mode 12h: four 64 KB bit planes behind the CPU read and
// write logic (latches, map mask, set/reset, ALU, bit mask), the sequencer
// and graphics controller registers, the DAC and the attribute mapping.
//
// Ports:
//   0x3C4  sequencer index         0x3C5  sequencer data (register 2: map mask)
//   0x3C7  DAC read index (write), DAC state (read)
//   0x3C8  DAC write index         0x3C9  DAC data (red, green, blue in turn)
//   0x3CE  graphics controller index   0x3CF  graphics controller data
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/frame.h"
#include "machine/port_bus.h"

namespace machine {

class Vga final : public PortDevice {
public:
    static constexpr uint32_t PlaneBytes = 0x10000;  // 64 KB a plane at A0000h
    static constexpr int PlaneCount = 4;
    static constexpr int BytesPerRow = ScreenWidth / 8;  // 80 in mode 12h
    static constexpr uint8_t AllPlanes = 0x0F;
    static constexpr uint8_t DacComponentMask = 0x3F;  // the DAC keeps 6 bits a component

    enum class Port : uint16_t {
        SequencerIndex = 0x3C4,
        SequencerData = 0x3C5,
        DacReadIndex = 0x3C7,
        DacWriteIndex = 0x3C8,
        DacData = 0x3C9,
        GraphicsIndex = 0x3CE,
        GraphicsData = 0x3CF,
    };
    static constexpr uint16_t FirstPort = 0x3C4;
    static constexpr uint32_t PortCount = 0x3CF - 0x3C4 + 1;

    Vga();

    // Port map. The index and data ports are written in runs (a word write
    // per register, several registers a pixel), so they are inline.
    uint8_t read(uint16_t port) override;
    void write(uint16_t port, uint8_t value) override
    {
        switch (static_cast<Port>(port)) {
        case Port::SequencerIndex: sequencer_.index = value & 0x07; break;
        case Port::SequencerData:
            if (sequencer_.index == MapMaskRegister) sequencer_.map_mask = value & AllPlanes;
            break;
        case Port::GraphicsIndex: gc_index_ = value & 0x0F; break;
        case Port::GraphicsData:
            if (gc_index_ < GraphicsRegisterCount)
                gc_[gc_index_] = value & GraphicsRegisterBits[gc_index_];
            break;
        default: write_dac_port(port, value); break;
        }
    }

    // CPU access to the graphics window at A0000h.
    uint8_t cpu_read(uint16_t offset)
    {
        latches_ = plane_bytes(offset);
        if (!(gc_[Mode] & ReadModeBit)) return static_cast<uint8_t>(latches_ >> (8 * gc_[ReadMapSelect]));
        return compare_colour();
    }
    void cpu_write(uint16_t offset, uint8_t value)
    {
        ++changes_;
        const uint32_t data = write_mode_data(value);
        const uint8_t mask = sequencer_.map_mask;
        for (int k = 0; k < PlaneCount; ++k)
            if (mask & (1u << k)) planes_[k * PlaneBytes + offset] = static_cast<uint8_t>(data >> (8 * k));
    }

    // What a BIOS mode set does: mode 12h turns graphics on, any other mode
    // is text; both clear the planes, reset the registers and load the
    // default palette.
    void set_mode(uint8_t mode);
    bool graphics() const { return graphics_; }
    void set_refresh(bool on)
    {
        ++changes_;
        refresh_on_ = on;
    }
    bool refresh_on() const { return refresh_on_; }

    // Direct access for the BIOS and the frame: no latches, no registers.
    // A writable plane counts as changed.
    uint8_t* plane(int k)
    {
        ++changes_;
        return planes_.data() + k * PlaneBytes;
    }
    const uint8_t* plane(int k) const { return planes_.data() + k * PlaneBytes; }
    uint8_t pixel(int x, int y) const;  // colour number 0..15 of a visible pixel
    void set_dac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
    std::array<uint8_t, 3> dac(uint8_t index) const;
    uint8_t attribute(uint8_t colour) const { return attribute_[colour & 0x0F]; }
    void copy_to_frame(Frame& frame) const;
    // Grows with every change that may reach the picture (display memory,
    // DAC, mode, refresh): equal counts mean an equal picture.
    uint64_t changes() const { return changes_; }

    // Register state, for tests and dumps.
    uint8_t map_mask() const { return sequencer_.map_mask; }
    uint8_t sequencer_index() const { return sequencer_.index; }
    uint8_t graphics_register(uint8_t index) const;

private:
    static constexpr uint8_t MapMaskRegister = 2;  // sequencer register that selects the written planes
    // Sequencer (0x3C4/0x3C5).
    struct Sequencer {
        uint8_t index = MapMaskRegister;  // the mode set leaves the map mask selected
        uint8_t map_mask = AllPlanes;     // register 2: planes a CPU write reaches
    };
    // Graphics controller registers (0x3CE/0x3CF), by index.
    enum GraphicsRegister : uint8_t {
        SetReset = 0,         // colour written by planes with set/reset enabled
        EnableSetReset = 1,   // planes taking set/reset in write mode 0
        ColourCompare = 2,    // read mode 1 reference colour
        RotateFunction = 3,   // bits 0-2 rotate count, bits 3-4 ALU function
        ReadMapSelect = 4,    // plane returned in read mode 0
        Mode = 5,             // bits 0-1 write mode, bit 3 read mode
        Misc = 6,             // graphics mode, memory at A0000h (64 KB)
        ColourDontCare = 7,   // planes compared in read mode 1
        BitMask = 8,          // bits taken from the CPU data, the others from the latches
        GraphicsRegisterCount = 9,
    };
    // The bits each register keeps.
    static constexpr std::array<uint8_t, GraphicsRegisterCount> GraphicsRegisterBits = {
        AllPlanes, AllPlanes, AllPlanes, 0x1F, 0x03, 0x7B, 0x0F, AllPlanes, 0xFF};
    static constexpr std::array<uint8_t, GraphicsRegisterCount> GraphicsRegisterDefaults = {
        0, 0, 0, 0, 0, 0, 0x05, AllPlanes, 0xFF};
    static constexpr uint8_t WriteModeBits = 0x03;    // mode register bits 0-1
    static constexpr uint8_t ReadModeBit = 0x08;      // mode register bit 3
    static constexpr uint8_t RotateCountBits = 0x07;  // data rotate register bits 0-2
    static constexpr int AluFunctionShift = 3;        // data rotate register bits 3-4
    enum class AluFunction : uint8_t { Replace = 0, And = 1, Or = 2, Xor = 3 };

    // Every plane whose bit is set in a four-bit mask gets 0xFF in its byte.
    static constexpr std::array<uint32_t, 16> ExpandedPlanes = [] {
        std::array<uint32_t, 16> wide{};
        for (int mask = 0; mask < 16; ++mask)
            for (int k = 0; k < PlaneCount; ++k)
                if (mask & (1 << k)) wide[mask] |= 0xFFu << (8 * k);
        return wide;
    }();

    // The byte at offset of each plane, plane k in bits 8k .. 8k + 7.
    uint32_t plane_bytes(uint16_t offset) const
    {
        uint32_t bytes = 0;
        for (int k = 0; k < PlaneCount; ++k) bytes |= uint32_t{planes_[k * PlaneBytes + offset]} << (8 * k);
        return bytes;
    }
    // The four plane bytes a CPU write produces, before the map mask selects
    // which of them are stored. Write mode 0 without rotation or ALU function
    // (all the editor uses) takes the short way.
    uint32_t write_mode_data(uint8_t value) const
    {
        if ((gc_[Mode] & WriteModeBits) != 0 || gc_[RotateFunction] != 0)
            return other_write_mode_data(value);
        const uint32_t from_set_reset = ExpandedPlanes[gc_[EnableSetReset]];
        const uint32_t data = (value * 0x01010101u & ~from_set_reset) |
                              (ExpandedPlanes[gc_[SetReset]] & from_set_reset);
        const uint32_t bit_mask = gc_[BitMask] * 0x01010101u;
        return (data & bit_mask) | (latches_ & ~bit_mask);
    }
    uint32_t other_write_mode_data(uint8_t value) const;
    uint32_t apply_alu(uint32_t data) const;
    uint8_t compare_colour() const;

    // DAC (0x3C7 .. 0x3C9): 256 entries of red, green, blue.
    struct Dac {
        std::array<uint8_t, 256 * 3> entries{};
        uint8_t write_index = 0;
        uint8_t read_index = 0;
        uint8_t write_component = 0;  // 0 red, 1 green, 2 blue
        uint8_t read_component = 0;
        bool last_was_read = false;   // state port 0x3C7: 3 after a read index, 0 after a write index
        std::array<uint8_t, 3> pending{};  // components wait until the third arrives
    };

    void write_dac_port(uint16_t port, uint8_t value);
    void write_dac_data(uint8_t value);
    uint8_t read_dac_data();
    void load_default_palette();

    // Display memory: plane k at k * PlaneBytes.
    std::vector<uint8_t> planes_;
    uint32_t latches_ = 0;  // plane k in bits 8k .. 8k + 7, loaded by every CPU read

    Sequencer sequencer_;
    uint8_t gc_index_ = 0;
    std::array<uint8_t, GraphicsRegisterCount> gc_ = GraphicsRegisterDefaults;
    Dac dac_;
    std::array<uint8_t, 16> attribute_{};  // colour number -> DAC entry

    uint64_t changes_ = 0;
    bool graphics_ = false;   // mode 12h set
    bool refresh_on_ = true;  // BIOS video refresh control
};

}  // namespace machine
