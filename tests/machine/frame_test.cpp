// Converting a frame of planes, attribute mapping and DAC into RGB pixels.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "machine/frame.h"

namespace machine {
namespace {

// Each test gets a fresh frame in graphics mode whose attribute map is the identity, so a plane
// colour picks the DAC entry with the same number unless a test remaps it.
struct FrameTest : ::testing::Test {
    std::unique_ptr<Frame> frame = std::make_unique<Frame>();
    // Filled with a sentinel, so a pixel that frame_to_rgb never writes shows up as a wrong value.
    std::vector<uint32_t> pixels = std::vector<uint32_t>(ScreenWidth * ScreenHeight, 0xDEADBEEF);

    void SetUp() override
    {
        frame->graphics = true;
        for (int c = 0; c < 16; ++c) frame->attribute[c] = static_cast<uint8_t>(c);
    }
    void set_pixel(int x, int y, int colour)
    {
        // Plane k starts at k * PlaneBytesVisible and has 80 bytes per row; bit 7 of a byte is the
        // leftmost of its 8 pixels. Bits are only ORed in, never cleared.
        for (int k = 0; k < 4; ++k)
            if (colour >> k & 1) frame->planes[k * PlaneBytesVisible + y * 80 + x / 8] |= 0x80 >> (x % 8);
    }
    void set_dac(int entry, uint8_t r, uint8_t g, uint8_t b)
    {
        frame->dac[entry * 3] = r;
        frame->dac[entry * 3 + 1] = g;
        frame->dac[entry * 3 + 2] = b;
    }
    uint32_t at(int x, int y) const { return pixels[y * ScreenWidth + x]; }
};

TEST_F(FrameTest, PixelsTakeTheirColourThroughAttributeAndDac)
{
    set_pixel(0, 0, 1);
    set_pixel(7, 0, 15);
    set_pixel(8, 0, 6);
    set_pixel(639, 479, 10);
    // Colour 6 now goes to DAC entry 20.
    frame->attribute[6] = 20;
    set_dac(1, 63, 0, 0);
    set_dac(15, 0, 63, 32);
    set_dac(20, 1, 16, 42);
    set_dac(10, 63, 63, 63);
    frame_to_rgb(*frame, pixels.data());
    EXPECT_EQ(at(0, 0), 0xFF0000u);
    EXPECT_EQ(at(1, 0), 0x000000u);
    EXPECT_EQ(at(7, 0), 0x00FF82u);  // 32 -> 130: (v << 2) | (v >> 4)
    // Entry 20 holds 1, 16 and 42; scaled by (v << 2) | (v >> 4) these become 4, 65 and 170, which
    // is 0x04, 0x41 and 0xAA.
    EXPECT_EQ(at(8, 0), 0x0441AAu);
    EXPECT_EQ(at(639, 479), 0xFFFFFFu);
    EXPECT_EQ(at(638, 479), 0x000000u);
}

TEST_F(FrameTest, TextModeAndRefreshOffShowBlack)
{
    set_pixel(100, 100, 15);
    set_dac(0, 63, 63, 63);
    set_dac(15, 63, 63, 63);
    for (bool graphics : {false, true}) {
        frame->graphics = graphics;
        // Each pass has a single cause for black: text mode with refresh on, then graphics with
        // refresh off.
        frame->refresh_on = !graphics;
        // Refilled so the second pass cannot pass on the first pass's output.
        std::fill(pixels.begin(), pixels.end(), 0xDEADBEEF);
        frame_to_rgb(*frame, pixels.data());
        EXPECT_EQ(at(100, 100), 0u);
        EXPECT_EQ(at(0, 0), 0u);
        EXPECT_EQ(at(639, 479), 0u);
    }
}

}  // namespace
}  // namespace machine
