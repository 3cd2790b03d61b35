// Echo, hall and robot on byte arrays.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/echo.h"
#include "effects/echo_pass.h"
#include "effects/hall.h"
#include "effects/robot.h"
#include "tests/effects/effects_fixture.h"

namespace {

// One mixing pass exactly as defined: downwards from hi to lo, 16-bit sums.
void ReferencePass(std::vector<uint8_t>& x, uint32_t lo, uint32_t hi, uint32_t d, int delayedWeight, int targetWeight,
                   int divisor, int offset)
{
    for (int64_t i = hi; i >= int64_t{lo}; --i) {
        const int16_t v = static_cast<int16_t>(delayedWeight * x[i] + targetWeight * x[i + d]);
        x[i + d] = static_cast<uint8_t>(std::clamp(v / divisor - offset, 0, 255));
    }
}

void ReferenceEcho(std::vector<uint8_t>& x, uint32_t start, uint32_t end, uint32_t d, uint32_t passes)
{
    for (uint32_t p = 0; p < passes; ++p)
        if (start + 2 * d * p < end) ReferencePass(x, start + 2 * d * p + 1, end, d, 4, 3, 6, 21);
}

struct DelayCase {
    uint8_t stereo;
    uint32_t playSpeed;
    uint16_t setting;
    uint32_t delay;
};

// In stereo every delay is rounded down to whole frames, so that the echo
// of each channel lands in the same channel: at 22500 Hz stereo 45 bytes a
// millisecond, 45 * 305 = 13725 for the echo, 45 * 23 = 1035 for the robot
// and 45000 div 13 = 3461 for the hall are each one byte more.
TEST(DelayBytes, WholeBytesPerMillisecondHeldIn16Bits)
{
    const DelayCase echo[] = {{0, 12000, 300, 3600},  {1, 100000, 950, 58928}, {0, 22050, 10, 220},
                              {1, 22050, 300, 13200}, {0, 22500, 305, 6710},   {1, 22500, 305, 13724}};
    for (const auto& c : echo)
        EXPECT_EQ(effect::EchoDelay({c.setting, 1, c.stereo, c.playSpeed}), c.delay) << c.playSpeed;
    const DelayCase robot[] = {{0, 12000, 300, 276}, {0, 12000, 10, 0},    {0, 12000, 11, 0},    {0, 12000, 12, 0},
                               {0, 12000, 13, 12},   {1, 12000, 300, 552}, {0, 22500, 300, 506}, {1, 22500, 300, 1034}};
    for (const auto& c : robot)
        EXPECT_EQ(effect::RobotDelay({c.setting, 1, c.stereo, c.playSpeed}), c.delay) << c.setting;
    EXPECT_EQ(effect::RobotPasses({300, 1, 0, 12000}), 10u);
    EXPECT_EQ(effect::RobotPasses({300, 7, 0, 12000}), 16u);
    EXPECT_EQ(effect::HallDelay({0, 12000}), 923u);
    EXPECT_EQ(effect::HallDelay({1, 12000}), 1846u);
    EXPECT_EQ(effect::HallDelay({0, 22500}), 1730u);
    EXPECT_EQ(effect::HallDelay({1, 22500}), 3460u);
    EXPECT_EQ(effect::HallDelay({1, 22120}), 3402u);
}

TEST(EchoPass, OneLoudByteEchoesDelayedAndSofter)
{
    Bytes b{16, 128};
    b.data[2] = 200;
    effect::EchoPasses(b.sound, 0, 10, 3, 1);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(b.data[i], i == 2 ? 200 : i == 5 ? 176 : 128) << i;
}

TEST(EchoPass, SecondPassStartsTwoDelaysHigher)
{
    const auto noise = Noise(16, 11);
    Bytes b{noise};
    effect::EchoPasses(b.sound, 0, 10, 3, 2);
    auto expected = noise;
    ReferencePass(expected, 1, 10, 3, 4, 3, 6, 21);
    ReferencePass(expected, 7, 10, 3, 4, 3, 6, 21);
    EXPECT_EQ(b.data, expected);
}

// The pass runs in blocks of at most the delay; every delay, short or long,
// and every range length must give the bytes of the plain downward loop.
TEST(EchoPass, MatchesTheDownwardLoopForEveryDelay)
{
    for (uint32_t d : {0u, 1u, 2u, 3u, 7u, 15u, 16u, 17u, 31u, 32u, 33u, 64u, 100u, 1000u, 4000u}) {
        for (uint32_t passes : {1u, 3u, 16u}) {
            const auto noise = Noise(6000, d * 31 + passes);
            Bytes b{noise};
            effect::EchoPasses(b.sound, 5, 1990, d, passes);
            auto expected = noise;
            ReferenceEcho(expected, 5, 1990, d, passes);
            ASSERT_EQ(b.data, expected) << "d " << d << " passes " << passes;
        }
    }
}

TEST(Echo, SilenceStaysSilence)
{
    for (uint8_t silence : {127, 128}) {
        Bytes b{5000, silence};
        EXPECT_TRUE(effect::Echo(b.sound, 0, 1000, {300, 15, 0, 12000}));
        EXPECT_EQ(std::count(b.data.begin(), b.data.end(), silence), 5000);
    }
}

struct FitCase {
    uint32_t capacity, used, end;
    bool fits;
    uint32_t usedAfter;
};

// Delay 12 bytes (12000 Hz, 1 ms): end + 12 must lie below the capacity;
// the used length grows by the delay, at most to the capacity.
TEST(Echo, RefusesADelayPastTheBufferAndGrowsTheUsedLength)
{
    const FitCase cases[] = {
        {100, 50, 87, true, 62},   // last target 99
        {100, 50, 88, false, 50},  // last target would be 100
        {100, 95, 20, true, 100},  // growth limited to the capacity
        {100, 100, 100, false, 100},
    };
    for (const auto& c : cases) {
        const auto noise = Noise(c.capacity, c.end);
        Bytes b{noise};
        b.sound.used = c.used;
        EXPECT_EQ(effect::Echo(b.sound, 0, c.end, {1, 2, 0, 12000}), c.fits) << c.end;
        EXPECT_EQ(b.sound.used, c.usedAfter) << c.end;
        if (!c.fits) {
            EXPECT_EQ(b.data, noise);
        }
    }
}

TEST(Robot, RunsTenToSixteenEchoPasses)
{
    for (uint16_t voice : {12u, 13u, 300u}) {
        const auto noise = Noise(3000, voice);
        Bytes b{noise};
        b.sound.used = 1000;
        const effect::RobotParams params{voice, 3, 0, 12000};
        EXPECT_TRUE(effect::Robot(b.sound, 100, 900, params));
        auto expected = noise;
        ReferenceEcho(expected, 100, 900, effect::RobotDelay(params), 12);
        EXPECT_EQ(b.data, expected) << voice;
        EXPECT_EQ(b.sound.used, 1000u + effect::RobotDelay(params));
    }
}

TEST(Robot, DelayZeroMakesEveryByteLouder)
{
    Bytes b{{0, 200, 128, 127, 40, 9}};
    EXPECT_TRUE(effect::Robot(b.sound, 0, 4, {12, 1, 0, 12000}));
    // (0, 4]: ten passes of (7 * x) div 6 - 21; 200 clips at 255, 40 at 0.
    EXPECT_EQ(b.data, (std::vector<uint8_t>{0, 255, 128, 127, 0, 9}));
}

TEST(Robot, RefusesADelayPastTheBuffer)
{
    const auto noise = Noise(300, 1);
    Bytes b{noise};
    EXPECT_FALSE(effect::Robot(b.sound, 0, 30, {300, 1, 0, 12000}));  // 276 bytes
    EXPECT_EQ(b.data, noise);
}

// 39 Hz mono gives a hall delay of 3 bytes.
TEST(Hall, SilenceBecomesOneAboveTheMidpoint)
{
    Bytes b{20, 128};
    effect::Hall(b.sound, 0, 10, {0, 39});
    for (uint32_t i = 0; i < 20; ++i) EXPECT_EQ(b.data[i], i >= 4 && i <= 13 ? 129 : 128) << i;
    Bytes low{20, 127};
    effect::Hall(low.sound, 0, 10, {0, 39});
    EXPECT_EQ(std::count(low.data.begin(), low.data.end(), 127), 20);
}

TEST(Hall, MatchesTheDownwardLoop)
{
    const auto noise = Noise(5000, 5);
    Bytes b{noise};
    b.sound.used = 3000;
    effect::Hall(b.sound, 7, 3000, {1, 12000});
    auto expected = noise;
    ReferencePass(expected, 8, 3000, 1846, 3, 4, 5, 50);
    EXPECT_EQ(b.data, expected);
    EXPECT_EQ(b.sound.used, 3000u + 1846);
}

struct HallEndCase {
    uint32_t capacity, start, end, lastMixed;  // lastMixed 0: nothing mixed
};

// A reflection past the buffer ends at its last byte; one longer than the
// buffer mixes nothing. The used length grows by the delay either way.
TEST(Hall, ShortensTheRangeToTheBuffer)
{
    const HallEndCase cases[] = {
        {20, 0, 10, 10},                   // fits
        {20, 0, 17, 16},                   // 17 + 3 reaches the capacity: end lowered to 16
        {20, 0, 20, 16}, {20, 16, 20, 0},  // lowered end no longer above the start
        {3, 0, 3, 0},                      // delay as long as the buffer
    };
    for (const auto& c : cases) {
        const auto noise = Noise(c.capacity, c.end);
        Bytes b{noise};
        b.sound.used = 1;
        effect::Hall(b.sound, c.start, c.end, {0, 39});
        auto expected = noise;
        if (c.lastMixed) ReferencePass(expected, c.start + 1, c.lastMixed, 3, 3, 4, 5, 50);
        EXPECT_EQ(b.data, expected) << c.capacity << " " << c.end;
        EXPECT_EQ(b.sound.used, std::min(c.capacity, 4u));
    }
}

}  // namespace

namespace {

// The passes run together in tiles of 4 KiB; ranges over many tiles and
// delays below, at and above one tile and several must give the passes'
// bytes in turn.
TEST(EchoPass, PassesTogetherMatchThePassesInTurn)
{
    for (uint32_t d : {0u, 5u, 506u, 4095u, 4096u, 4097u, 16384u, 16385u, 40000u}) {
        const auto noise = Noise(300000, d);
        Bytes b{noise};
        effect::EchoPasses(b.sound, 1000, 200000, d, 16);
        auto expected = noise;
        ReferenceEcho(expected, 1000, 200000, d, 16);
        ASSERT_EQ(b.data, expected) << "d " << d;
    }
}

}  // namespace
