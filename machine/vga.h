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

    // Port map.
    uint8_t read(uint16_t port) override;
    void write(uint16_t port, uint8_t value) override;

    // CPU access to the graphics window at A0000h.
    uint8_t cpu_read(uint16_t offset);
    void cpu_write(uint16_t offset, uint8_t value);

    // What a BIOS mode set does: mode 12h turns graphics on, any other mode
    // is text; both clear the planes, reset the registers and load the
    // default palette.
    void set_mode(uint8_t mode);
    bool graphics() const { return graphics_; }
    void set_refresh(bool on) { refresh_on_ = on; }
    bool refresh_on() const { return refresh_on_; }

    // Direct access for the BIOS and the frame: no latches, no registers.
    uint8_t* plane(int k) { return planes_.data() + k * PlaneBytes; }
    const uint8_t* plane(int k) const { return planes_.data() + k * PlaneBytes; }
    uint8_t pixel(int x, int y) const;  // colour number 0..15 of a visible pixel
    void set_dac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
    std::array<uint8_t, 3> dac(uint8_t index) const;
    uint8_t attribute(uint8_t colour) const { return attribute_[colour & 0x0F]; }
    void copy_to_frame(Frame& frame) const;

    // Register state, for tests and dumps.
    uint8_t map_mask() const { return sequencer_.map_mask; }
    uint8_t sequencer_index() const { return sequencer_.index; }
    uint8_t graphics_register(uint8_t index) const;

private:
    // Sequencer (0x3C4/0x3C5).
    struct Sequencer {
        uint8_t index = 2;             // the mode set leaves the map mask selected
        uint8_t map_mask = AllPlanes;  // register 2: planes a CPU write reaches
    };
    // Graphics controller (0x3CE/0x3CF), registers by index.
    struct GraphicsController {
        uint8_t index = 0;
        uint8_t set_reset = 0;         // 0: colour written by planes with set/reset enabled
        uint8_t enable_set_reset = 0;  // 1: planes taking set/reset in write mode 0
        uint8_t colour_compare = 0;    // 2: read mode 1 reference colour
        uint8_t rotate_function = 0;   // 3: bits 0-2 rotate count, bits 3-4 ALU function
        uint8_t read_map_select = 0;   // 4: plane returned in read mode 0
        uint8_t mode = 0;              // 5: bits 0-1 write mode, bit 3 read mode
        uint8_t misc = 0x05;           // 6: graphics mode, memory at A0000h (64 KB)
        uint8_t colour_dont_care = 0x0F;  // 7: planes compared in read mode 1
        uint8_t bit_mask = 0xFF;       // 8: bits taken from the CPU data, the others from the latches
    };
    enum class AluFunction : uint8_t { Replace = 0, And = 1, Or = 2, Xor = 3 };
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

    void write_graphics_register(uint8_t value);
    void write_dac_data(uint8_t value);
    uint8_t read_dac_data();
    uint32_t write_mode_data(uint8_t value) const;
    uint32_t apply_alu(uint32_t data) const;
    void load_default_palette();

    // Display memory: plane k at k * PlaneBytes.
    std::vector<uint8_t> planes_;
    uint32_t latches_ = 0;  // plane k in bits 8k .. 8k + 7, loaded by every CPU read

    Sequencer sequencer_;
    GraphicsController graphics_controller_;
    Dac dac_;
    std::array<uint8_t, 16> attribute_{};  // colour number -> DAC entry

    bool graphics_ = false;   // mode 12h set
    bool refresh_on_ = true;  // BIOS video refresh control
};

}  // namespace machine
