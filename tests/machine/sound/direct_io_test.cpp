// Single samples: DSP direct output and input, the D/A and A/D ports, the
// facts for dumps and the DMA block file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "tests/machine/sound/sound_rig.h"

using machine::AudioChannel;
using machine::CardModel;
using sound_test::FunctionIn;
using sound_test::Rig;

namespace {

// The input rises by one level each microsecond and wraps at 256, so a byte read back shows when
// it was sampled: at t = 300000 ns the level is 300 mod 256 = 44.
uint8_t level_at(int64_t t_ns, AudioChannel) { return static_cast<uint8_t>(t_ns / 1000); }

TEST(DirectIo, DspOutputSoundsWhenItsSampleByteIsWritten)
{
    Rig rig(CardModel::Sb1);
    rig.quick_reset();
    // Command 0x10 waits for one more byte; the 500 us pass shows that nothing sounds until that
    // byte arrives.
    rig.dsp_write(0x10);
    rig.pass_us(500);
    EXPECT_TRUE(rig.sound.heard.empty());
    rig.dsp_write(0x37);
    // The clock has moved on by one port access during the write, so this is the moment the sample
    // byte's write began, which is when the sample is heard.
    int64_t written = rig.clock.now_ns() - machine::Clock::PortAccessNs;
    ASSERT_EQ(rig.sound.heard.size(), 1u);
    EXPECT_EQ(rig.sound.heard[0].t_ns, written);
    EXPECT_EQ(rig.sound.heard[0].value, 0x37);
    EXPECT_EQ(rig.sound.heard[0].channel, AudioChannel::Mono);
    EXPECT_EQ(rig.sound.heard[0].gain, 1.0f) << "no mixer: full volume";
}

TEST(DirectIo, DspInputTakesTheSampleOfTheCommandMoment)
{
    // Sb2 with an input source; on this model the sample comes back from the data port after
    // command 0x20.
    FunctionIn input(level_at);
    Rig rig(CardModel::Sb2, 0x220, 1, &input);
    rig.quick_reset();
    rig.pass_us(100);
    rig.dsp_write(0x20);
    // The level is taken when the command is written. The 7 us that pass before the read do not
    // change the returned byte, which still matches the level at this earlier moment.
    int64_t asked = rig.clock.now_ns() - machine::Clock::PortAccessNs;
    rig.pass_us(7);
    EXPECT_EQ(rig.dsp_read(), level_at(asked, AudioChannel::Mono));
}

TEST(DirectIo, ConverterPortsHoldAndSample)
{
    FunctionIn input(level_at);
    // Even with no card, the converter ports at 0x378 and 0x300 still answer.
    Rig rig(CardModel::None, 0x220, 1, &input);
    rig.pass_us(300);
    rig.out(0x378, 0x80);
    rig.out(0x378, 0x81);
    ASSERT_EQ(rig.sound.heard.size(), 2u);
    // Two writes made one port access apart are heard exactly that far apart.
    EXPECT_EQ(rig.sound.heard[1].t_ns - rig.sound.heard[0].t_ns, machine::Clock::PortAccessNs);
    EXPECT_EQ(rig.in(0x378), 0x81) << "the D/A latch reads back";
    // The time is read before the access, so the sample is taken at the start of the read.
    int64_t read_at = rig.clock.now_ns();
    uint8_t value = rig.in(0x300);
    EXPECT_EQ(value, level_at(read_at, AudioChannel::Mono));
    rig.out(0x300, 0xFF);  // taken and ignored
    EXPECT_EQ(rig.sound.heard.size(), 2u);
}

TEST(DirectIo, OneConverterPortForBothDirections)
{
    FunctionIn input(level_at);
    Rig rig(CardModel::None, 0x220, 1, &input);
    // The options are changed after the rig is built, so a second SoundHardware is made from them
    // on the same bus and clock. A write to 0x280 sounds, and a read from 0x280 samples the input.
    rig.options.da_port = rig.options.ad_port = 0x280;
    machine::SoundHardware hw(rig.options, rig.clock, rig.bus, rig.memory, &rig.sound, &input);
    rig.out(0x280, 0x44);
    EXPECT_EQ(rig.sound.heard.size(), 1u);
    int64_t read_at = rig.clock.now_ns();
    uint8_t value = rig.in(0x280);
    EXPECT_EQ(value, level_at(read_at, AudioChannel::Mono));
}

TEST(HardwareFacts, ProListsCardSpeakerMixerCountAndRate)
{
    // The default rig is the Pro.
    Rig rig;
    rig.quick_reset();
    rig.dsp_write(0xD3);
    rig.dsp_write(0x40);
    // 0x40 with 233 gives 256 - 233 = 23 us a byte, and 1000000 / 23 truncates to the listed rate
    // of 43478.
    rig.dsp_write(233);
    rig.mixer_set(0x0A, 4);
    machine::Facts facts;
    rig.hw->hardware_facts(facts);
    std::string text;
    for (const auto& [name, value] : facts) text += name + "=" + value + "\n";
    EXPECT_EQ(text,
              "hw.card=sbpro\nhw.speaker=0\n"
              "hw.mixer[0x02]=153\nhw.mixer[0x04]=153\nhw.mixer[0x08]=17\nhw.mixer[0x0A]=4\n"
              "hw.mixer[0x0C]=17\nhw.mixer[0x0E]=17\nhw.mixer[0x22]=153\nhw.mixer[0x26]=153\n"
              "hw.mixer[0x28]=17\nhw.mixer[0x2E]=17\nhw.mixer[0x32]=153\n"
              "hw.dma.count=0\nhw.dsp.rate=43478\n");

    // With no card, only the card name and the DMA count are listed, in that order.
    Rig none(CardModel::None);
    facts.clear();
    none.hw->hardware_facts(facts);
    ASSERT_EQ(facts.size(), 2u);
    EXPECT_EQ(facts[0], (std::pair<std::string, std::string>{"hw.card", "none"}));
    EXPECT_EQ(facts[1].first, "hw.dma.count");
}

TEST(DmaBlockFile, HoldsASegmentWhoseBlockFitsOnePage)
{
    // The process id keeps parallel test runs out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("sondax_dma_block_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Rig rig;
    rig.hw->reserve_dma_block(dir.string());
    std::ifstream file(dir / "SONDAX##.$$$", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
    ASSERT_EQ(bytes.size(), 2u);
    // The file holds a little-endian 16-bit segment; times 16 it gives the physical address of the
    // 64000-byte block.
    uint32_t segment = static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1]) << 8;
    uint32_t physical = segment * 16;
    EXPECT_GE(physical, 0x500u) << "clear of the BIOS data area";
    // The block must not cross a 64 KiB boundary, because the controller's address wraps inside
    // its page instead of carrying into the page register.
    EXPECT_LE((physical & 0xFFFF) + 64000, 0x10000u);
    EXPECT_LE(physical + 64000, 0xA0000u);
    // Destroying the hardware deletes the file.
    rig.hw.reset();
    EXPECT_FALSE(std::filesystem::exists(dir / "SONDAX##.$$$")) << "removed when the hardware goes";
    std::filesystem::remove_all(dir);
    Rig other;
    // A directory that does not exist makes the reservation throw.
    EXPECT_THROW(other.hw->reserve_dma_block((dir / "missing").string()), std::runtime_error);
}

}  // namespace
