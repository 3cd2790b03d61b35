// Slow down and speed up on byte arrays: the resampling, the moved rest of
// the sound, the used lengths, the clip buffer as scratch and the refusals.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/slow_down.h"
#include "effects/speed_up.h"
#include "tests/effects/byte_runs.h"
#include "tests/effects/effects_fixture.h"

namespace {

// 0, 1, 1, 2, ..., 9, 10, 10, 11, ..., 17: every source byte 9k + 1 twice.
TEST(SlowDown, EighteenBytesBecomeTwenty)
{
    Bytes b{Ramp(40)};
    Bytes clip{100, 99};
    b.sound.used = 30;
    clip.sound.used = 50;
    ASSERT_TRUE(effect::SlowDown(b.sound, clip.sound, 0, 18));
    const std::vector<uint8_t> stretched = {0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 11, 12, 13, 14, 15, 16, 17};
    EXPECT_EQ(Slice(b.data, 0, 20), stretched);
    EXPECT_EQ(Slice(b.data, 20, 40), Slice(Ramp(40), 18, 38)) << "the rest moves up by 2, the last 2 drop";
    EXPECT_EQ(b.sound.used, 32u);
    EXPECT_EQ(clip.sound.used, 1u) << "Play Buffer then plays one byte";
    EXPECT_EQ(Slice(clip.data, 0, 19), Concat({Ramp(18), {99}})) << "the clip holds the range";
}

// The formula reads no further than the truncated position: of 17 bytes
// (add 1) the source byte 16 is never read.
TEST(SlowDown, SeventeenBytesBecomeEighteen)
{
    Bytes b{Ramp(30)};
    Bytes clip{17, 0};
    ASSERT_TRUE(effect::SlowDown(b.sound, clip.sound, 5, 22));
    EXPECT_EQ(Slice(b.data, 0, 24),
              Concat({Ramp(5), {5, 6, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 16, 17, 18, 19, 20}, {22}}));
    EXPECT_EQ(b.sound.used, 30u) << "the used length stays within the buffer";
}

struct SlowRefusal {
    const char* name;
    uint32_t clipCapacity, soundCapacity, start, end;
    bool works;
};

class SlowDownLimits : public testing::TestWithParam<SlowRefusal> { };

TEST_P(SlowDownLimits, WorksOrChangesNothing)
{
    const SlowRefusal& c = GetParam();
    Bytes b{Ramp(c.soundCapacity)};
    Bytes clip{c.clipCapacity, 99};
    b.sound.used = 10;
    clip.sound.used = 3;
    EXPECT_EQ(effect::SlowDownFits(b.sound, clip.sound, c.start, c.end), c.works);
    EXPECT_EQ(effect::SlowDown(b.sound, clip.sound, c.start, c.end), c.works);
    if (c.works) return;
    EXPECT_EQ(b.data, Ramp(c.soundCapacity));
    EXPECT_EQ(clip.data, std::vector<uint8_t>(c.clipCapacity, 99));
    EXPECT_EQ(b.sound.used, 10u);
    EXPECT_EQ(clip.sound.used, 3u);
}

INSTANTIATE_TEST_SUITE_P(Limits, SlowDownLimits,
                         testing::Values(SlowRefusal{"RangeAsLongAsTheClip", 18, 100, 0, 18, true},
                                         SlowRefusal{"RangeOneLongerThanTheClip", 18, 100, 0, 19, false},
                                         SlowRefusal{"StretchEndsAtTheBuffer", 100, 20, 0, 18, true},
                                         SlowRefusal{"StretchPassesTheBuffer", 100, 20, 1, 19, false},
                                         SlowRefusal{"EndBeforeStart", 100, 100, 19, 1, false}),
                         [](const testing::TestParamInfo<SlowRefusal>& c) { return std::string(c.param.name); });

// The byte at start + m is clip byte (9m + 1) div 10, for every length and
// position (the groups of ten and the tail), and for lengths around the
// steps of six groups that processors with byte permutes take.
TEST(SlowDown, EveryLengthFollowsTheFormula)
{
    std::vector<uint32_t> lengths;
    for (uint32_t n = 0; n <= 50; ++n) lengths.push_back(n);
    lengths.insert(lengths.end(), {57, 58, 63, 64, 65, 111, 112, 113, 119, 120, 121, 180, 238, 245});
    for (uint32_t n : lengths) {
        const uint32_t start = n % 7;
        Bytes b{Ramp(290)};
        Bytes clip{n + 1, 0};
        ASSERT_TRUE(effect::SlowDown(b.sound, clip.sound, start, start + n));
        const uint32_t add = n / 9;
        for (uint32_t m = 0; m < n + add; ++m) {
            ASSERT_EQ(b.data[start + m], start + (9 * m + 1) / 10) << "n " << n << ", m " << m;
        }
        EXPECT_EQ(b.data[start + n + add], start + n) << "n " << n;
    }
}

// Offsets 0..26 become 0, 5..14, 16..25, 27, 28, 29, 24, 25, 26: the 23
// resampled bytes, then three old bytes that the moved rest did not reach.
TEST(SpeedUp, ThirtyBytesLoseThree)
{
    Bytes b{Ramp(40)};
    effect::SpeedUp(b.sound, 0, 30);
    std::vector<uint8_t> expected = {0};
    for (uint8_t v = 5; v <= 14; ++v) expected.push_back(v);
    for (uint8_t v = 16; v <= 25; ++v) expected.push_back(v);
    expected.insert(expected.end(), {27, 28, 29, 24, 25, 26});
    EXPECT_EQ(Slice(b.data, 0, 27), expected);
    EXPECT_EQ(Slice(b.data, 27, 37), Slice(Ramp(40), 30, 40)) << "the rest moves down by 3";
    EXPECT_EQ(Slice(b.data, 37, 40), Runs({{3, 127}}));
    EXPECT_EQ(b.sound.used, 37u);
}

// Byte start + 1 + k is old byte start + 5 + k + k div 10 (ten bytes copied,
// one skipped) up to where the moved rest begins, for every length around
// the groups of ten and the steps of five groups that processors with byte
// permutes take; the byte at start stays.
TEST(SpeedUp, EveryLengthFollowsTheFormula)
{
    std::vector<uint32_t> lengths;
    for (uint32_t n = 6; n <= 80; ++n) lengths.push_back(n);
    lengths.insert(lengths.end(), {113, 114, 115, 119, 120, 121, 180, 238, 245, 1000});
    for (uint32_t n : lengths) {
        const uint32_t start = n % 7;
        const std::vector<uint8_t> old = Noise(1100, n);
        Bytes b{old};
        effect::SpeedUp(b.sound, start, start + n);
        const uint32_t count = std::min(((n - 5) * 10 + 10) / 11, n - n / 10 - 1);
        ASSERT_EQ(b.data[start], old[start]) << "n " << n;
        for (uint32_t k = 0; k < count; ++k)
            ASSERT_EQ(b.data[start + 1 + k], old[start + 5 + k + k / 10]) << "n " << n << ", k " << k;
    }
}

struct SpeedCase {
    const char* name;
    uint32_t capacity, used, start, end;
    std::vector<uint8_t> expected;
    uint32_t expectedUsed;
};

class SpeedUpRanges : public testing::TestWithParam<SpeedCase> { };

TEST_P(SpeedUpRanges, ResamplesCutsAndFills)
{
    const SpeedCase& c = GetParam();
    Bytes b{Ramp(c.capacity)};
    b.sound.used = c.used;
    effect::SpeedUp(b.sound, c.start, c.end);
    EXPECT_EQ(b.data, c.expected);
    EXPECT_EQ(b.sound.used, c.expectedUsed);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, SpeedUpRanges,
    testing::Values(
        SpeedCase{"FiveBytesStay", 12, 12, 2, 7, Ramp(12), 12},
        // 6 to 9 bytes: resampled from five bytes in, not shortened.
        SpeedCase{"SixBytesResampled", 12, 12, 2, 8, Concat({{0, 1, 2, 7}, Slice(Ramp(12), 4, 12)}), 12},
        SpeedCase{"NineBytesResampled", 12, 12, 0, 9, Concat({{0, 5, 6, 7, 8}, Slice(Ramp(12), 5, 12)}), 12},
        SpeedCase{"EndBeforeStart", 12, 12, 9, 2, Ramp(12), 12},
        // A range past the buffer stops at its end; 20 bytes: cut 2, nothing
        // to move, three old bytes stay before the fill.
        SpeedCase{"RangePastTheBuffer", 20, 20, 0, 500,
                  Concat({{0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19}, {15, 16, 17}, Runs({{2, 127}})}), 18},
        // A View range past the sound: the used length stops at the range
        // start and the fill of the cut starts there.
        SpeedCase{"CutBelowTheRangeStart", 40, 22, 20, 40,
                  Concat({Ramp(20),
                          Runs({{2, 127}}),
                          {26, 27, 28, 29, 30, 31, 32, 33, 34, 36, 37, 38, 39},
                          Slice(Ramp(40), 35, 40)}),
                  20},
        // The cut exceeds the used length: it falls to 0, never below.
        SpeedCase{"CutBeyondTheSound", 40, 3, 0, 40,
                  Concat({Runs({{4, 127}}),
                          {8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25},
                          {27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 38, 39},
                          Slice(Ramp(40), 33, 40)}),
                  0}),
    [](const testing::TestParamInfo<SpeedCase>& c) { return std::string(c.param.name); });

}  // namespace
