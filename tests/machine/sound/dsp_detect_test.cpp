// Finding the card and asking its version, as the editor's start-up does.
#include <gtest/gtest.h>

#include "machine/sound/sb_dsp.h"
#include "tests/machine/sound/sound_rig.h"

using machine::CardModel;
using sound_test::Rig;

namespace {

struct Detection {
    bool found = false;
    uint32_t sb_port = 0;
    uint32_t reset_port = 0;
    uint32_t read_port = 0;
    std::vector<int> reads;  // reads of the data port at each base port tried
};

// Card detection: reset at 0x210, 0x220, ... 0x260, each time up to 15000
// reads for 0xAA. The 2000-iteration delay loop costs no bus cycle.
Detection detect(Rig& rig)
{
    Detection d;
    d.sb_port = 0x210;
    d.reset_port = 6 + 0x210;
    d.read_port = 0x0A + 0x210;
    for (;;) {
        rig.out(static_cast<uint16_t>(d.reset_port), 1);
        rig.out(static_cast<uint16_t>(d.reset_port), 0);
        int reads = 0;
        while (reads < 15000 && !d.found) {
            ++reads;
            d.found = rig.in(static_cast<uint16_t>(d.read_port)) == 0xAA;
        }
        d.reads.push_back(reads);
        if (d.found) return d;
        d.reset_port += 0x10;
        d.read_port += 0x10;
        d.sb_port += 0x10;
        if (d.sb_port > 0x260) return d;
    }
}

// The version query: 0xE1, then skip any 0xAA before the major version.
uint16_t get_version(Rig& rig)
{
    rig.dsp_write(0xE1);
    while (!(rig.in(rig.base() + 0xE) & 0x80)) {
    }
    uint8_t major = 0xAA;
    while (major == 0xAA) major = rig.in(rig.base() + 0xA);
    uint8_t minor = rig.dsp_read();
    return static_cast<uint16_t>(major << 8 | minor);
}

TEST(DspDetection, CardAt220IsFoundAfterTryingThe210First)
{
    Rig rig(CardModel::SbPro, 0x220);
    Detection d = detect(rig);
    ASSERT_TRUE(d.found);
    EXPECT_EQ(d.sb_port, 0x220u);
    EXPECT_EQ(d.reset_port, 0x226u);
    EXPECT_EQ(d.read_port, 0x22Au);
    ASSERT_EQ(d.reads.size(), 2u);
    EXPECT_EQ(d.reads[0], 15000);  // nobody at 0x210
    // The answer takes tens of microseconds, far fewer than the reads allowed.
    EXPECT_GT(d.reads[1], 10);
    EXPECT_LT(d.reads[1], 100);
}

TEST(DspDetection, NoCardGivesSixFailedAttempts)
{
    Rig rig(CardModel::None);
    Detection d = detect(rig);
    EXPECT_FALSE(d.found);
    EXPECT_EQ(d.reads.size(), 6u);
    EXPECT_EQ(d.sb_port, 0x270u);
    for (uint16_t offset : {0x4, 0x5, 0x6, 0xA, 0xC, 0xE}) EXPECT_EQ(rig.in(0x220 + offset), 0xFF) << offset;
}

TEST(DspDetection, OtherBasePortsAndDmaChannels)
{
    Rig rig(CardModel::Sb1, 0x250, 3);
    Detection d = detect(rig);
    ASSERT_TRUE(d.found);
    EXPECT_EQ(d.sb_port, 0x250u);
    EXPECT_EQ(d.reads.size(), 5u);
    EXPECT_EQ(rig.in(0x220 + 0xA), 0xFF);
}

TEST(DspVersion, EachModelAnswersItsVersion)
{
    struct Case {
        CardModel card;
        uint16_t version;
    };
    for (Case c : {Case{CardModel::Sb1, 0x0105}, Case{CardModel::Sb2, 0x0201}, Case{CardModel::SbPro, 0x0302}}) {
        Rig rig(c.card);
        ASSERT_TRUE(detect(rig).found);
        EXPECT_EQ(get_version(rig), c.version);
        // With the 0xAA of a reset still unread before the version bytes.
        rig.out(0x226, 1);
        rig.out(0x226, 0);
        EXPECT_EQ(get_version(rig), c.version);
    }
}

TEST(DspReset, AnswerComesAfterTheResetPulseAndNotBefore)
{
    Rig rig;
    rig.out(0x226, 1);
    rig.pass_us(50);
    EXPECT_FALSE(rig.in(0x22E) & 0x80) << "no answer while the reset line is held";
    EXPECT_TRUE(rig.in(0x22C) & 0x80) << "busy while in reset";
    rig.out(0x226, 0);
    EXPECT_FALSE(rig.in(0x22E) & 0x80);
    EXPECT_NE(rig.in(0x22A), 0xAA);
    rig.pass_us(machine::SbDsp::ResetAnswerDelayUs);
    EXPECT_TRUE(rig.in(0x22E) & 0x80);
    EXPECT_FALSE(rig.in(0x22C) & 0x80) << "ready for commands once 0xAA is there";
    EXPECT_EQ(rig.in(0x22A), 0xAA);
    EXPECT_FALSE(rig.in(0x22E) & 0x80);
    EXPECT_EQ(rig.in(0x22A), 0xAA) << "the data port repeats its last byte";
}

TEST(DspWrite, StatusIsBusyForAMomentAfterEachByte)
{
    Rig rig;
    rig.quick_reset();
    rig.pass_us(100);
    EXPECT_FALSE(rig.in(0x22C) & 0x80);
    rig.out(0x22C, 0xD3);
    EXPECT_TRUE(rig.in(0x22C) & 0x80) << "busy right after the write";
    int polls = 1;
    while (rig.in(0x22C) & 0x80) ++polls;
    EXPECT_LT(polls, 5);
}

}  // namespace
