// The Pro's mixer as the editor's volume code reads and writes it.
#include <gtest/gtest.h>

#include "tests/machine/sound/sound_rig.h"

using machine::AudioChannel;
using machine::CardModel;
using sound_test::Rig;

namespace {

// Each case writes one byte to a mixer register and reads the same register back, so a register
// that drops or forces bits shows up as a difference between written and read. For example, 0x0A
// written as 0xFF reads 0x07, because only its low three bits are kept.
TEST(Mixer, EveryRegisterTheEditorWritesReadsBack)
{
    struct Case {
        uint8_t reg, written, read;
    };
    const Case cases[] = {
        {0x02, 0xC7, 0xC7},
        {0x04, 0x5A, 0x5A},
        {0x08, 0x99, 0x99},
        {0x0A, 4, 4},
        {0x0A, 0xFF, 0x07},
        {0x0C, 0x17, 0x17},
        {0x0E, 0x13, 0x13},
        {0x2E, 0x3B, 0x3B},
        {0x32, 0xE1, 0xE1},
        // The Pro's own volume registers keep 3 bits a side; bits 0 and 4 read 1.
        {0x22, 0x00, 0x11},
        {0x22, 0xFF, 0xFF},
        {0x26, 0x64, 0x75},
        {0x28, 0xAA, 0xBB},
    };
    Rig rig;
    for (const Case& c : cases) {
        rig.mixer_set(c.reg, c.written);
        // The register is streamed in hex, so a failure names the register rather than the loop
        // pass.
        EXPECT_EQ(rig.mixer_get(c.reg), c.read) << std::hex << int(c.reg);
    }
}

TEST(Mixer, MicVolumeNineComesBackAsEight)
{
    Rig rig;
    uint8_t mic_vol = 9;
    // Integer halving turns 9 into 4. Reading that back and doubling it gives 8, so an odd volume
    // loses its low bit on the round trip.
    rig.mixer_set(0x0A, mic_vol / 2);
    EXPECT_EQ((rig.mixer_get(0x0A) & 0x0F) * 2, 8);
}

TEST(Mixer, MasterVolumeHasThreeAddressesEachReadableAsWritten)
{
    Rig rig;
    // 0x02 and 0x32 each keep their own byte. 0x22 shows the last one set with bits 0 and 4
    // forced: 0x5C | 0x11 = 0x5D.
    rig.mixer_set(0x02, 0xF3);  // start-up transfer
    rig.mixer_set(0x32, 0x5C);  // master slider later on
    EXPECT_EQ(rig.mixer_get(0x02), 0xF3);
    EXPECT_EQ(rig.mixer_get(0x32), 0x5C);
    EXPECT_EQ(rig.mixer_get(0x22), 0x5D) << "0x22 shows the master volume last set";
    // A write to 0x22 must leave the two other master addresses as they were.
    rig.mixer_set(0x22, 0xEE);
    EXPECT_EQ(rig.mixer_get(0x02), 0xF3);
    EXPECT_EQ(rig.mixer_get(0x32), 0x5C);
}

TEST(Mixer, ResetRegisterRestoresThePowerOnValues)
{
    Rig rig;
    std::vector<uint8_t> power_on;
    // This is the same set of registers the read-back table covers.
    const uint8_t regs[] = {0x02, 0x04, 0x08, 0x0A, 0x0C, 0x0E, 0x22, 0x26, 0x28, 0x2E, 0x32};
    for (uint8_t reg : regs) power_on.push_back(rig.mixer_get(reg));
    for (uint8_t reg : regs) rig.mixer_set(reg, 0x42);
    // Writing register 0 resets the mixer, whatever the value. Every register must then return
    // what it read before the 0x42 writes.
    rig.mixer_set(0x00, 0);
    for (size_t i = 0; i < std::size(regs); ++i) EXPECT_EQ(rig.mixer_get(regs[i]), power_on[i]) << i;
    // 0x0C and 0x0E both power on as 0x11.
    EXPECT_EQ(rig.mixer_get(0x0C), 0x11);
    EXPECT_EQ(rig.mixer_get(0x0E), 0x11);
}

TEST(Mixer, OnlyTheProHasOne)
{
    // On the other cards, and with no card, the mixer ports are not decoded. The mixer and port
    // 0x224 both read 0xFF, and a write changes nothing.
    for (CardModel card : {CardModel::Sb1, CardModel::Sb2, CardModel::None}) {
        Rig rig(card);
        rig.mixer_set(0x04, 0x12);
        EXPECT_EQ(rig.mixer_get(0x04), 0xFF);
        EXPECT_EQ(rig.in(0x224), 0xFF);
    }
}

// Volumes and speaker decide how loud the DAC's bytes are heard.
TEST(Mixer, VolumesSpeakerAndFilterReachTheHost)
{
    Rig rig;
    // The DSP is reset before the direct DAC commands are sent.
    rig.quick_reset();
    rig.mixer_set(0x22, 0xFF);
    rig.mixer_set(0x04, 0xF5);  // voice: left full, right a third
    rig.mixer_set(0x0E, 0x31);  // output filter off
    // Command 0x10 outputs the next byte straight to the DAC. Each such pair adds exactly one
    // entry to heard.
    rig.dsp_write(0x10);
    rig.dsp_write(200);
    rig.mixer_set(0x32, 0x0F);  // master: left silent
    rig.mixer_set(0x0E, 0x11);  // output filter on
    rig.dsp_write(0x10);
    rig.dsp_write(201);
    // 0xD3 turns the speaker off before the third byte.
    rig.dsp_write(0xD3);
    rig.dsp_write(0x10);
    rig.dsp_write(202);
    const auto& heard = rig.sound.heard;
    ASSERT_EQ(heard.size(), 3u);
    // The gain is the mean of the left and right gains. With master 0xFF, voice 0xF5 gives a left
    // gain of 15/15 and a right gain of 5/15, so the mean is (1 + 1/3) / 2. After master 0x32 =
    // 0x0F, the left side drops to 0, giving (0 + 1/3) / 2.
    EXPECT_FLOAT_EQ(heard[0].gain, (1.0f + 5.0f / 15) / 2);
    EXPECT_FLOAT_EQ(heard[1].gain, (0.0f + 5.0f / 15) / 2);
    EXPECT_EQ(heard[2].value, 202) << "with the speaker off the byte still arrives";
    EXPECT_EQ(heard[2].gain, 0.0f);
    // The last cutoff reported is the one in force once 0x0E is back at 0x11.
    EXPECT_EQ(rig.sound.low_pass_hz, 3200);
}

}  // namespace
