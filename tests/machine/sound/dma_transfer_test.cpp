// Whole DMA blocks through the card, programmed and watched as the
// editor's engines do it.
#include <gtest/gtest.h>

#include <algorithm>

#include "machine/sound/sb_dsp.h"
#include "tests/machine/sound/sound_rig.h"

using machine::AudioChannel;
using machine::CardModel;
using sound_test::BlockAddress;
using sound_test::BlockBytes;
using sound_test::FunctionIn;
using sound_test::Rig;

namespace {

struct Block {
    bool output = true;
    // The byte period is 256 - 173 = 83 us, about 12048 Hz.
    uint8_t time_constant = 173;  // 12000 Hz normal speed
    bool high_speed = false;
};

// Steps 1 to 8 of a block; returns the moment of the command that starts it.
int64_t start_block(Rig& rig, const Block& block)
{
    rig.program_dma(block.output);
    rig.dsp_write(0x40);
    rig.dsp_write(block.time_constant);
    if (!block.high_speed) {
        // The length is sent low byte first as 0xF9FF = 63999, one less than the 64000 bytes to
        // move.
        rig.dsp_write(block.output ? 0x14 : 0x24);
        rig.dsp_write(0xFF);
        rig.dsp_write(0xF9);
    } else {
        // At high speed, 0x48 sets the length first, and 0x91 or 0x99 then starts the block.
        rig.dsp_write(0x48);
        rig.dsp_write(0xFF);
        rig.dsp_write(0xF9);
        rig.dsp_write(block.output ? 0x91 : 0x99);
    }
    // The return value is the moment the last command byte's write began, which is when the first
    // byte is moved.
    return rig.clock.now_ns() - machine::Clock::PortAccessNs;
}

// Watches the count until the block is complete (it reads above 0xFF9F);
// returns every value read.
std::vector<uint16_t> watch_count(Rig& rig)
{
    // Only changes are kept. When the count has not changed, the clock jumps to the next change
    // instead of polling. A count above 0xFF9F can only mean it wrapped past 0, since the block
    // starts at 63999 = 0xF9FF.
    std::vector<uint16_t> counts;
    for (;;) {
        uint16_t count = rig.dma_count();
        if (counts.empty() || counts.back() != count) counts.push_back(count);
        else rig.jump_to_next_change();
        if (count > 0xFF9F) return counts;
    }
}

void fill_block(Rig& rig)
{
    // The i / 251 term makes bytes 256 apart differ: byte 0 is 0 and byte 256 is 1792 mod 256 + 1
    // = 1. A misplaced page or offset therefore shows up.
    for (uint32_t i = 0; i < BlockBytes; ++i) rig.memory.write(BlockAddress + i, static_cast<uint8_t>(i * 7 + i / 251));
}

void expect_count_runs_down(const std::vector<uint16_t>& counts)
{
    ASSERT_GE(counts.size(), 3u);
    // A few bytes may go before the first read, so the first count seen can be up to 9 below
    // 63999.
    EXPECT_LE(counts.front(), 63999);
    EXPECT_GE(counts.front(), 63990);
    EXPECT_EQ(counts.back(), 0xFFFF);
    // Every middle step is exactly one, so no change was missed. The value just before 0xFFFF must
    // be 0.
    for (size_t i = 1; i + 1 < counts.size(); ++i) EXPECT_EQ(counts[i], counts[i - 1] - 1) << i;
    EXPECT_EQ(counts[counts.size() - 2], 0);
}

TEST(DmaOutput, NormalSpeedBlockPlaysEveryByteInOrderAtItsRate)
{
    Rig rig;
    rig.quick_reset();
    fill_block(rig);
    int64_t t0 = start_block(rig, Block{});
    expect_count_runs_down(watch_count(rig));
    const auto& heard = rig.sound.heard;
    ASSERT_EQ(heard.size(), BlockBytes);
    const int64_t period_ns = (256 - 173) * 1000;
    for (uint32_t i = 0; i < BlockBytes; ++i) {
        ASSERT_EQ(heard[i].value, rig.memory.read(BlockAddress + i)) << i;
        // Bytes go exactly one period apart from the start moment, with no drift.
        ASSERT_EQ(heard[i].t_ns, t0 + i * period_ns) << i;
        ASSERT_EQ(heard[i].channel, AudioChannel::Mono);
    }
    EXPECT_FALSE(rig.hw->transfer_running());
    EXPECT_TRUE(rig.hw->irq_pending());
    rig.in(0x22E);
    EXPECT_FALSE(rig.hw->irq_pending()) << "a read of the status port acknowledges";
}

TEST(DmaOutput, HighSpeedBlockKeepsTheDspDeafUntilItEnds)
{
    Rig rig(CardModel::Sb2);
    rig.quick_reset();
    fill_block(rig);
    // The 233 time constant gives 23000 ns a byte.
    int64_t t0 = start_block(rig, Block{true, 233, true});  // 44100 Hz mono
    EXPECT_TRUE(rig.hw->transfer_running());
    // Bit 7 of 0x22C stays busy for the whole high-speed block, so the speaker-off byte written
    // next is dropped.
    EXPECT_TRUE(rig.in(0x22C) & 0x80);
    rig.out(0x22C, 0xD3);  // speaker off: not taken
    expect_count_runs_down(watch_count(rig));
    const auto& heard = rig.sound.heard;
    ASSERT_EQ(heard.size(), BlockBytes);
    // 63999 periods of 23 us lie between the first byte and the last.
    EXPECT_EQ(heard.back().t_ns - t0, (BlockBytes - 1) * 23000ll);
    EXPECT_EQ(heard.back().gain, 1.0f) << "the speaker stayed on";
    EXPECT_FALSE(rig.in(0x22C) & 0x80);
}

TEST(DmaOutput, StereoOnTheProAlternatesLeftAndRight)
{
    Rig rig;
    rig.quick_reset();
    fill_block(rig);
    rig.mixer_set(0x0E, 0x13);  // stereo output
    // 22050 Hz stereo: 65536 - 256000000 / (2 * 22050), high byte.
    uint8_t tc = static_cast<uint8_t>((65536 - 256000000 / (2 * 22050)) >> 8);
    ASSERT_EQ(tc, 233);
    start_block(rig, Block{true, tc, true});
    watch_count(rig);
    const auto& heard = rig.sound.heard;
    ASSERT_EQ(heard.size(), BlockBytes);
    for (uint32_t i = 0; i < BlockBytes; ++i)
        ASSERT_EQ(heard[i].channel, i % 2 ? AudioChannel::Right : AudioChannel::Left) << i;
    // The byte period is still 23 us, so each side gets every other byte.
    EXPECT_EQ(heard[2].t_ns - heard[0].t_ns, 2 * 23000) << "each side at half the byte rate";
}

TEST(DmaOutput, ResetEndsATransferAndASb1KnowsNoHighSpeed)
{
    Rig rig;
    rig.quick_reset();
    start_block(rig, Block{true, 233, true});
    rig.pass_us(1000);
    // The status read acknowledges any pending interrupt before the reset.
    rig.in(0x22E);
    rig.quick_reset();
    EXPECT_FALSE(rig.hw->transfer_running());
    size_t heard = rig.sound.heard.size();
    uint16_t count = rig.dma_count();
    // At 23 us a byte, 1 ms moves about 43 bytes.
    EXPECT_NEAR(static_cast<double>(heard), 1000 / 23.0, 2);
    rig.pass_us(1000);
    EXPECT_EQ(rig.sound.heard.size(), heard);
    EXPECT_EQ(rig.dma_count(), count);

    Rig sb1(CardModel::Sb1);
    sb1.quick_reset();
    // An Sb1 ignores 0x48 and 0x91, so nothing moves and the count keeps its programmed 63999.
    start_block(sb1, Block{true, 233, true});
    sb1.pass_us(1000);
    EXPECT_EQ(sb1.dma_count(), 63999);
    EXPECT_TRUE(sb1.sound.heard.empty());
    EXPECT_FALSE(sb1.hw->transfer_running());
}

TEST(DmaOutput, AMaskedChannelStallsTheCardUntilUnmasked)
{
    Rig rig;
    rig.quick_reset();
    // The 156 time constant gives 100 us a byte.
    start_block(rig, Block{true, 156});  // 10000 Hz
    rig.pass_us(500);
    // In 500 us, bytes fall at 0, 100, ... 500 us after the start, which makes six.
    ASSERT_EQ(rig.sound.heard.size(), 6u);
    rig.out(0x0A, 5);  // mask channel 1
    rig.pass_us(1000);
    size_t before = rig.sound.heard.size();
    EXPECT_TRUE(rig.hw->transfer_running());
    rig.pass_us(1000);
    EXPECT_EQ(rig.sound.heard.size(), before);
    rig.out(0x0A, 1);
    int64_t unmasked = rig.clock.now_ns();
    // The card only moves bytes when it is brought up to the clock. The waiting byte therefore
    // goes at this read, timed at the unmask.
    rig.in(0x22E);  // the next look at the card
    rig.pass_us(250);
    const auto& heard = rig.sound.heard;
    // Within 250 us, bytes fall at the unmask, +100 us and +200 us.
    ASSERT_EQ(heard.size(), before + 3);
    EXPECT_EQ(heard[before].t_ns, unmasked) << "the waiting byte goes at the first look after";
    EXPECT_EQ(heard[before + 1].t_ns, unmasked + 100000);
}

TEST(DmaInput, NormalSpeedBlockStoresTheInputOfEachByteTime)
{
    // The level changes every microsecond and jumps every 100 us, so a byte stored at the wrong
    // moment shows.
    FunctionIn input([](int64_t t, AudioChannel) { return static_cast<uint8_t>(t / 1000 * 3 + t / 100000); });
    Rig rig(CardModel::Sb2, 0x220, 1, &input);
    rig.quick_reset();
    int64_t t0 = start_block(rig, Block{false});
    expect_count_runs_down(watch_count(rig));
    const int64_t period_ns = (256 - 173) * 1000;
    for (uint32_t i = 0; i < BlockBytes; ++i)
        ASSERT_EQ(rig.memory.read(BlockAddress + i), input.sample(t0 + i * period_ns, AudioChannel::Mono)) << i;
    // Memory just past the block keeps its zero, so the block stops after exactly 64000 bytes.
    EXPECT_EQ(rig.memory.read(BlockAddress + BlockBytes), 0) << "nothing past the block";
    EXPECT_TRUE(rig.sound.heard.empty());
}

TEST(DmaInput, StereoInputOnTheProTakesLeftThenRight)
{
    // A constant level per side lets each stored byte name its channel.
    FunctionIn input([](int64_t, AudioChannel side) { return side == AudioChannel::Left ? 40 : 210; });
    Rig rig(CardModel::SbPro, 0x220, 3, &input);
    rig.quick_reset();
    rig.mixer_set(0x0C, 0x31);  // input filter off
    // With 0xA8 sent before the block, the stored bytes alternate left and right, starting with
    // left.
    rig.dsp_write(0xA8);
    start_block(rig, Block{false, 233, true});
    watch_count(rig);
    for (uint32_t i = 0; i < BlockBytes; ++i) ASSERT_EQ(rig.memory.read(BlockAddress + i), i % 2 ? 210 : 40) << i;
}

// The Pro's input filter smooths a step; switched off the step comes through.
TEST(DmaInput, ProInputFilterLowPassesWhatIsRecorded)
{
    // The step comes at 20 ms, about byte 869 at 23 us a byte.
    const int64_t step_ns = 20'000'000;
    FunctionIn input([&](int64_t t, AudioChannel) { return t < step_ns ? 0 : 255; });
    // Control 0x31 has the filter off, as in the previous test. 0x11 and 0x19 both smooth the
    // step, 0x11 the more strongly, as its lower bound for the first byte after the step shows.
    for (uint8_t control : {0x11, 0x19, 0x31}) {
        Rig rig(CardModel::SbPro, 0x220, 1, &input);
        rig.quick_reset();
        rig.mixer_set(0x0C, control);
        rig.dsp_write(0xA0);
        start_block(rig, Block{false, 233, true});
        // 40 ms at 23 us a byte is about 1739 bytes, so the first 1700 read below have all been
        // written.
        rig.pass_us(40'000);
        std::vector<uint8_t> got;
        for (uint32_t i = 0; i < 1700; ++i) got.push_back(rig.memory.read(BlockAddress + i));
        auto first_after_step = std::find_if(got.begin(), got.end(), [](uint8_t v) { return v > 0; });
        ASSERT_NE(first_after_step, got.end());
        if (control == 0x31) {
            EXPECT_EQ(*first_after_step, 255);
            continue;
        }
        // A smoothed step first lands between the bounds rather than jumping straight to 255.
        EXPECT_LT(*first_after_step, control == 0x11 ? 120 : 220);
        EXPECT_GT(*first_after_step, 20);
        // The last byte read is about 15 ms after the step, enough for the filter to reach the
        // input.
        EXPECT_GE(got.back(), 254) << "settles on the input";
    }
}

}  // namespace
