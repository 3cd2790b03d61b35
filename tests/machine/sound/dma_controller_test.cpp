// The 8237 alone: its registers through the flip-flop and its byte cycles.
#include <gtest/gtest.h>

#include "machine/sound/dma8237.h"

using machine::Dma8237;
using machine::Memory;

namespace {

// Each test drives the 8237 directly through its ports and runs its byte cycles against this
// memory.
struct Controller : ::testing::Test {
    Memory memory;
    Dma8237 dma{memory};

    void program(int channel, uint8_t mode, uint32_t address, uint16_t count)
    {
        // The order matters. The channel is masked first. The flip-flop is cleared so the first
        // address byte lands in the low half. Mode bits are ORed with the channel number. The
        // unmask comes last, so the channel never runs half programmed.
        dma.write(0x0A, static_cast<uint8_t>(channel | 4));
        dma.write(0x0C, 0);
        dma.write(0x0B, static_cast<uint8_t>(mode | channel));
        dma.write(static_cast<uint16_t>(channel * 2), static_cast<uint8_t>(address));
        dma.write(static_cast<uint16_t>(channel * 2), static_cast<uint8_t>(address >> 8));
        dma.write(static_cast<uint16_t>(Dma8237::PagePorts[channel]), static_cast<uint8_t>(address >> 16));
        dma.write(static_cast<uint16_t>(channel * 2 + 1), static_cast<uint8_t>(count));
        dma.write(static_cast<uint16_t>(channel * 2 + 1), static_cast<uint8_t>(count >> 8));
        dma.write(0x0A, static_cast<uint8_t>(channel));
    }
    // The low byte is read in its own statement so that it is certainly read first. This relies on
    // the flip-flop pointing at the low byte.
    uint16_t read_count(int channel)
    {
        uint8_t low = dma.read(static_cast<uint16_t>(channel * 2 + 1));
        return static_cast<uint16_t>(low | dma.read(static_cast<uint16_t>(channel * 2 + 1)) << 8);
    }
};

TEST_F(Controller, RegistersReadBackThroughTheFlipFlop)
{
    // Address 0x91234 is split into 0x1234 in the address register and 0x09 in the page register.
    program(3, 0x48, 0x91234, 0xABCD);
    EXPECT_EQ(read_count(3), 0xABCD);
    EXPECT_EQ(dma.read(0x06), 0x34);
    EXPECT_EQ(dma.read(0x06), 0x12);
    // For channel 3 the page reads back at 0x82.
    EXPECT_EQ(dma.read(0x82), 0x09);
    // A lone low-byte read leaves the flip-flop on the high byte until cleared.
    (void)dma.read(0x07);
    EXPECT_EQ(dma.read(0x07), 0xAB);
    (void)dma.read(0x07);
    dma.write(0x0C, 0);
    EXPECT_EQ(dma.read(0x07), 0xCD);
}

TEST_F(Controller, ByteCyclesMoveMemoryAndCountDownToFFFF)
{
    for (uint32_t i = 0; i < 3; ++i) memory.write(0x20010 + i, static_cast<uint8_t>(10 + i));
    // A count of n transfers n + 1 bytes, so 2 moves three.
    program(1, 0x48, 0x20010, 2);  // three bytes, memory to device
    uint8_t data = 0;
    std::vector<uint8_t> got;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(dma.service(1, data));
        got.push_back(data);
    }
    EXPECT_EQ(got, (std::vector<uint8_t>{10, 11, 12}));
    // After the last byte the count wraps from 0 to 0xFFFF.
    EXPECT_EQ(read_count(1), 0xFFFF);
    // The status low nibble has one terminal-count bit per channel; 0x02 is channel 1.
    EXPECT_EQ(dma.read(0x08) & 0x0F, 0x02) << "terminal count of channel 1";
    EXPECT_EQ(dma.read(0x08) & 0x0F, 0x00) << "cleared by reading";
    EXPECT_FALSE(dma.service(1, data)) << "a single-cycle channel masks itself at terminal count";
}

TEST_F(Controller, DeviceToMemoryAndMasking)
{
    program(0, 0x44, 0x30000, 9);
    // Bit 2 selects setting the mask, and the low bits select channel 0.
    dma.write(0x0A, 4);  // mask channel 0
    uint8_t data = 0x55;
    EXPECT_FALSE(dma.service(0, data));
    EXPECT_EQ(read_count(0), 9);
    dma.write(0x0A, 0);
    EXPECT_TRUE(dma.service(0, data));
    EXPECT_EQ(memory.read(0x30000), 0x55);
    EXPECT_EQ(read_count(0), 8);
    // Bit 0 of the all-mask register is channel 0; writing 0x0E clears every mask.
    dma.write(0x0F, 0x01);  // all-mask register
    EXPECT_FALSE(dma.ready(0));
    dma.write(0x0E, 0);
    EXPECT_TRUE(dma.ready(0));
    dma.write(0x0D, 0);  // master clear masks every channel
    EXPECT_FALSE(dma.ready(0));
}

TEST_F(Controller, AddressWrapsInsideItsPage)
{
    // Count 1 moves two bytes, and the second address goes from 0x4FFFF to 0x40000, not 0x50000.
    program(1, 0x48, 0x4FFFF, 1);
    memory.write(0x4FFFF, 1);
    memory.write(0x40000, 2);
    memory.write(0x50000, 3);
    uint8_t a = 0, b = 0;
    dma.service(1, a);
    dma.service(1, b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2) << "the page register does not carry";
}

TEST_F(Controller, AutoInitStartsAgainAndDecrementRunsBackwards)
{
    memory.write(0x10005, 7);
    memory.write(0x10004, 8);
    // Adding 0x10 and 0x20 to the 0x48 mode gives auto-init and decrement. Each round reads
    // 0x10005 and then 0x10004, and the count is reloaded after every two bytes.
    program(1, 0x58 | 0x20, 0x10005, 1);  // auto-init, address decrement
    uint8_t data = 0;
    std::vector<uint8_t> got;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(dma.service(1, data));
        got.push_back(data);
    }
    EXPECT_EQ(got, (std::vector<uint8_t>{7, 8, 7, 8}));
    // After two full rounds the count is back at its programmed value.
    EXPECT_EQ(read_count(1), 1);
}

}  // namespace
