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
        case Port::GraphicsData: write_graphics_data(value); break;
        default: write_dac_port(port, value); break;
        }
    }
    // A word write: the low byte to port, the high byte to port + 1. The
    // graphics controller's index and data, written several times a pixel
    // drawn, go the short way.
    void write_word(uint16_t port, uint16_t value)
    {
        if (static_cast<Port>(port) == Port::GraphicsIndex) {
            gc_index_ = value & 0x0F;
            write_graphics_data(static_cast<uint8_t>(value >> 8));
            return;
        }
        write(port, static_cast<uint8_t>(value));
        write(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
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

    // A read and a write of the byte read at each of count offsets, step
    // apart: a column drawn through the bit mask. Read mode 0 with a plain
    // write (all the editor uses) takes the short way: the registers are
    // read once, and each byte's four planes are stored at once, those
    // outside the map mask getting back the bytes just read.
    void cpu_rewrite_run(uint16_t offset, uint16_t step, uint32_t count)
    {
        if ((gc_[Mode] & ReadModeBit) || !plain_write()) return rewrite_each(offset, step, count);
        if (count == 0) return;
        changes_ += count;
        const PlainWrite write = plain_write_registers();
        const int read_shift = 8 * gc_[ReadMapSelect];
        const uint32_t stored = ExpandedPlanes[sequencer_.map_mask];
        uint32_t latches = 0;
        for (uint32_t i = 0; i < count; ++i, offset = static_cast<uint16_t>(offset + step)) {
            latches = plane_bytes(offset);
            const uint32_t data = write.data(static_cast<uint8_t>(latches >> read_shift), latches);
            store_plane_bytes(offset, (data & stored) | (latches & ~stored));
        }
        latches_ = latches;
    }

    // Four byte writes, low byte first; a plain write stores each byte's
    // planes at once.
    void cpu_write32(uint16_t offset, uint32_t value)
    {
        if (!plain_write()) return write_each(offset, value);
        changes_ += 4;
        const PlainWrite write = plain_write_registers();
        const uint32_t stored = ExpandedPlanes[sequencer_.map_mask];
        for (int i = 0; i < 4; ++i) {
            const uint16_t at = static_cast<uint16_t>(offset + i);
            const uint32_t data = write.data(static_cast<uint8_t>(value >> (8 * i)), latches_);
            store_plane_bytes(at, (data & stored) | (plane_bytes(at) & ~stored));
        }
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
        SetReset = 0,        // colour written by planes with set/reset enabled
        EnableSetReset = 1,  // planes taking set/reset in write mode 0
        ColourCompare = 2,   // read mode 1 reference colour
        RotateFunction = 3,  // bits 0-2 rotate count, bits 3-4 ALU function
        ReadMapSelect = 4,   // plane returned in read mode 0
        Mode = 5,            // bits 0-1 write mode, bit 3 read mode
        Misc = 6,            // graphics mode, memory at A0000h (64 KB)
        ColourDontCare = 7,  // planes compared in read mode 1
        BitMask = 8,         // bits taken from the CPU data, the others from the latches
        GraphicsRegisterCount = 9,
    };
    // The bits each register keeps.
    static constexpr std::array<uint8_t, GraphicsRegisterCount> GraphicsRegisterBits
        = {AllPlanes, AllPlanes, AllPlanes, 0x1F, 0x03, 0x7B, 0x0F, AllPlanes, 0xFF};
    static constexpr std::array<uint8_t, GraphicsRegisterCount> GraphicsRegisterDefaults
        = {0, 0, 0, 0, 0, 0, 0x05, AllPlanes, 0xFF};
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
        const uint8_t* at = planes_.data() + offset;
        return uint32_t{at[0]} | uint32_t{at[PlaneBytes]} << 8 | uint32_t{at[2 * PlaneBytes]} << 16
            | uint32_t{at[3 * PlaneBytes]} << 24;
    }
    // Stores plane k's byte from bits 8k .. 8k + 7 in every plane.
    void store_plane_bytes(uint16_t offset, uint32_t bytes)
    {
        uint8_t* at = planes_.data() + offset;
        at[0] = static_cast<uint8_t>(bytes);
        at[PlaneBytes] = static_cast<uint8_t>(bytes >> 8);
        at[2 * PlaneBytes] = static_cast<uint8_t>(bytes >> 16);
        at[3 * PlaneBytes] = static_cast<uint8_t>(bytes >> 24);
    }
    // Write mode 0 without rotation or ALU function (all the editor uses),
    // its registers read once.
    struct PlainWrite {
        uint32_t from_set_reset;  // 0xFF in the bytes of the planes taking set/reset
        uint32_t set_reset;       // their bytes
        uint32_t bit_mask;        // the same in every plane
        uint32_t data(uint8_t value, uint32_t latches) const
        {
            const uint32_t cpu = (value * 0x01010101u & ~from_set_reset) | set_reset;
            return (cpu & bit_mask) | (latches & ~bit_mask);
        }
    };
    bool plain_write() const { return (gc_[Mode] & WriteModeBits) == 0 && gc_[RotateFunction] == 0; }
    PlainWrite plain_write_registers() const
    {
        const uint32_t from_set_reset = ExpandedPlanes[gc_[EnableSetReset]];
        return {from_set_reset, ExpandedPlanes[gc_[SetReset]] & from_set_reset, gc_[BitMask] * 0x01010101u};
    }
    // The four plane bytes a CPU write produces, before the map mask selects
    // which of them are stored.
    uint32_t write_mode_data(uint8_t value) const
    {
        if (!plain_write()) return other_write_mode_data(value);
        return plain_write_registers().data(value, latches_);
    }
    uint32_t other_write_mode_data(uint8_t value) const;
    void rewrite_each(uint16_t offset, uint16_t step, uint32_t count);
    void write_each(uint16_t offset, uint32_t value);
    void write_graphics_data(uint8_t value)
    {
        if (gc_index_ < GraphicsRegisterCount) gc_[gc_index_] = value & GraphicsRegisterBits[gc_index_];
    }
    uint32_t apply_alu(uint32_t data) const;
    uint8_t compare_colour() const;

    // DAC (0x3C7 .. 0x3C9): 256 entries of red, green, blue.
    struct Dac {
        std::array<uint8_t, 256 * 3> entries{};
        uint8_t write_index = 0;
        uint8_t read_index = 0;
        uint8_t write_component = 0;  // 0 red, 1 green, 2 blue
        uint8_t read_component = 0;
        bool last_was_read = false;        // state port 0x3C7: 3 after a read index, 0 after a write index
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
