// The amplitude effects on byte arrays.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/byte_map.h"
#include "effects/change_volume.h"
#include "effects/fade.h"
#include "effects/maximise.h"
#include "effects/reverse.h"
#include "effects/sign_flip.h"
#include "tests/effects/effects_fixture.h"

namespace {

struct VolumeCase {
    int16_t vol;
    uint8_t in, out;
};

TEST(ChangeVolume, ScalesAmplitudesAroundTheMidpoint)
{
    const VolumeCase cases[] = {
        {100, 200, 236},
        {100, 100, 87},
        {100, 255, 255},
        {100, 0, 0},
        {100, 127, 127},
        {100, 128, 128},
        // clang-format off
        {300, 200, 255}, {300, 50, 0},   {300, 100, 60},
        {-100, 255, 192}, {-100, 0, 63},
        {-300, 255, 65}, {-300, 0, 190},
        {0, 200, 200},   {0, 3, 3},
        // clang-format on
    };
    for (const auto& c : cases) {
        Bytes b{{c.in}};
        effect::ChangeVolume(b.sound, 0, 1, c.vol);
        EXPECT_EQ(b.data[0], c.out) << "vol " << c.vol << " byte " << int(c.in);
    }
}

TEST(ChangeVolume, MinusTwoHundredLeavesOnlyTheMidpoint)
{
    Bytes b{Ramp(256)};
    effect::ChangeVolume(b.sound, 0, 256, -200);
    for (int c = 0; c < 256; ++c) EXPECT_EQ(b.data[c], c >= 128 ? 128 : 127) << c;
}

TEST(ChangeVolume, TouchesOnlyTheRange)
{
    Bytes b{4, 255};
    effect::ChangeVolume(b.sound, 1, 3, -100);
    EXPECT_EQ(b.data, (std::vector<uint8_t>{255, 192, 192, 255}));
}

struct FadeCase {
    void (*fade)(effect::Sound&, uint32_t, uint32_t);
    uint8_t value;
    std::vector<uint8_t> out;
};

TEST(Fade, FourBytesOfFullAmplitude)
{
    const FadeCase cases[] = {
        {effect::FadeOut, 255, {255, 224, 192, 160}},
        {effect::FadeIn, 255, {128, 160, 192, 224}},
        {effect::FadeOut, 0, {0, 31, 63, 95}},
        {effect::FadeIn, 0, {127, 95, 63, 31}},
    };
    for (const auto& c : cases) {
        Bytes b{6, c.value};
        c.fade(b.sound, 1, 5);
        const std::vector<uint8_t> expected = {c.value, c.out[0], c.out[1], c.out[2], c.out[3], c.value};
        EXPECT_EQ(b.data, expected) << int(c.value);
    }
}

// The integer definition: the amplitude shrinks by (amplitude * j) div n.
uint8_t FadedByte(uint8_t c, uint64_t j, uint64_t n)
{
    const uint64_t change = (c >= 128 ? c - 128u : 127u - c) * j / n;
    return static_cast<uint8_t>(c >= 128 ? c - change : c + change);
}

TEST(Fade, EveryByteMatchesTheIntegerQuotient)
{
    for (uint32_t n : {1u, 2u, 3u, 7u, 100u, 4099u, 65537u}) {
        const auto noise = Noise(n, n);
        Bytes out{noise}, in{noise};
        effect::FadeOut(out.sound, 0, n);
        effect::FadeIn(in.sound, 0, n);
        for (uint32_t j = 0; j < n; ++j) {
            ASSERT_EQ(out.data[j], FadedByte(noise[j], j, n)) << "out n " << n << " j " << j;
            ASSERT_EQ(in.data[j], FadedByte(noise[j], n - j, n)) << "in n " << n << " j " << j;
        }
    }
}

// Above 2^32 / 127 bytes the products no longer fit 32 bits; the fade still
// falls evenly instead of wrapping.
TEST(Fade, LongRangeFallsEvenly)
{
    constexpr uint32_t n = 34'000'000;
    Bytes b{n, 255};
    effect::FadeOut(b.sound, 0, n);
    for (uint32_t j = 0; j < n; j += 9973) ASSERT_EQ(b.data[j], FadedByte(255, j, n)) << j;
    EXPECT_EQ(b.data[n - 1], FadedByte(255, n - 1, n));
    EXPECT_EQ(b.data[n - 1], 129);
}

// The fade walks from one step of any amplitude's change to the next; over a
// long range with a start inside the buffer and an end past it, every byte
// must still be the integer quotient's, for either way.
TEST(Fade, LongRangeEveryByteMatchesTheIntegerQuotient)
{
    constexpr uint32_t size = 3'000'000, start = 1'000'001, end = 4'000'017;
    const auto noise = Noise(size, 9);
    Bytes out{noise}, in{noise};
    effect::FadeOut(out.sound, start, end);
    effect::FadeIn(in.sound, start, end);
    for (uint32_t i = 0; i < size; ++i) {
        const uint32_t j = i - start, n = end - start;
        ASSERT_EQ(out.data[i], i < start ? noise[i] : FadedByte(noise[i], j, n)) << "out " << i;
        ASSERT_EQ(in.data[i], i < start ? noise[i] : FadedByte(noise[i], n - j, n)) << "in " << i;
    }
}

TEST(Maximise, GainFromTheHighestByte)
{
    Bytes b{{200, 0, 50, 128, 127, 150}};
    EXPECT_TRUE(effect::Maximise(b.sound, 0, 6));
    EXPECT_EQ(b.data, (std::vector<uint8_t>{239, 0, 8, 128, 127, 162}));
}

TEST(Maximise, NothingAboveTheMidpointChangesNothing)
{
    Bytes b{{0, 50, 127, 100, 200}};
    EXPECT_FALSE(effect::Maximise(b.sound, 0, 4));
    EXPECT_EQ(b.data, (std::vector<uint8_t>{0, 50, 127, 100, 200}));
}

struct ReverseCase {
    uint32_t size, start, end;
    std::vector<uint8_t> bytes;  // bytes start.. after the reversal
};

TEST(Reverse, ReversesExactlyTheRange)
{
    const ReverseCase cases[] = {
        {20, 10, 14, {13, 12, 11, 10, 14}},  // even: the byte at the end stays
        {20, 10, 13, {12, 11, 10, 13}},      // odd: the middle byte stays in place
        {14, 10, 14, {13, 12, 11, 10}},      // up to the capacity
        {14, 10, 99, {13, 12, 11, 10}},      // past it: up to the capacity
        {20, 10, 11, {10, 11}},              // one byte: nothing
    };
    for (const auto& c : cases) {
        Bytes b{Ramp(c.size)};
        effect::Reverse(b.sound, c.start, c.end);
        const std::vector<uint8_t> got(b.data.begin() + c.start, b.data.begin() + c.start + c.bytes.size());
        EXPECT_EQ(got, c.bytes) << c.start << ".." << c.end;
        EXPECT_EQ(b.data[c.start - 1], c.start - 1);
    }
}

TEST(Reverse, MonoRangeReversedAndTheRestUnchanged)
{
    const auto noise = Noise(200, 11);
    Bytes b{noise};
    effect::Reverse(b.sound, 10, 100);
    auto expected = noise;
    std::reverse(expected.begin() + 10, expected.begin() + 100);
    EXPECT_EQ(b.data, expected);
}

// In stereo the frames come out in the opposite order, each keeping its
// left and right byte; a range that cuts a frame in two reverses each
// channel's samples within it, and no byte outside it changes.
TEST(Reverse, StereoReversesTheFrames)
{
    struct StereoCase {
        uint32_t start, end;
        std::vector<uint8_t> bytes;  // bytes 0..11 after the reversal
    };
    const StereoCase cases[] = {
        {2, 10, {0, 1, 8, 9, 6, 7, 4, 5, 2, 3, 10, 11}},
        {0, 12, {10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1}},
        {3, 10, {0, 1, 2, 9, 8, 7, 6, 5, 4, 3, 10, 11}},  // left 4, 6, 8 and right 3, 5, 7, 9
        {3, 8, {0, 1, 2, 7, 6, 5, 4, 3, 8, 9, 10, 11}},
    };
    for (const auto& c : cases) {
        Bytes b{Ramp(12)};
        b.sound.stereo = true;
        effect::Reverse(b.sound, c.start, c.end);
        EXPECT_EQ(b.data, c.bytes) << c.start << ".." << c.end;
    }
}

TEST(FlipSign, FlipsTheTopBitAndTwiceRestores)
{
    const auto noise = Noise(300, 7);
    Bytes b{noise};
    effect::FlipSign(b.sound, 10, 290);
    for (uint32_t i = 0; i < 300; ++i) ASSERT_EQ(b.data[i], i >= 10 && i < 290 ? noise[i] ^ 0x80 : noise[i]) << i;
    effect::FlipSign(b.sound, 10, 290);
    EXPECT_EQ(b.data, noise);
}

TEST(AmplitudeEffects, LeaveTheUsedLengthAlone)
{
    Bytes b{Noise(64, 3)};
    b.sound.used = 40;
    effect::ChangeVolume(b.sound, 0, 64, 300);
    effect::FadeIn(b.sound, 0, 64);
    effect::Maximise(b.sound, 0, 64);
    effect::Reverse(b.sound, 0, 64);
    effect::FlipSign(b.sound, 0, 64);
    EXPECT_EQ(b.sound.used, 40u);
}

}  // namespace

namespace {

// Ranges of a megabyte and more are mapped two bytes at a time: odd starts
// and odd lengths must still map every byte once.
TEST(MapBytes, LongRangesMapEveryByteOnce)
{
    constexpr uint32_t size = (1u << 20) + 9;
    const auto noise = Noise(size, 4);
    Bytes b{noise};
    effect::FlipSign(b.sound, 3, size - 2);
    for (uint32_t i = 0; i < size; ++i) ASSERT_EQ(b.data[i], i >= 3 && i < size - 2 ? noise[i] ^ 0x80 : noise[i]) << i;
}

// Any table, any start and length: short and long ranges, whole vector
// steps and the bytes left over.
TEST(MapBytes, EveryByteThroughItsTableEntry)
{
    effect::ByteTable table;
    const auto values = Noise(256, 77);
    std::copy(values.begin(), values.end(), table.begin());
    for (uint32_t start : {0u, 1u, 63u}) {
        for (uint32_t count : {0u, 1u, 63u, 64u, 65u, 1000u, (1u << 20) + 129}) {
            const auto noise = Noise(start + count + 70, count + start);
            Bytes b{noise};
            effect::MapBytes(b.sound, start, start + count, table);
            for (uint32_t i = 0; i < noise.size(); ++i) {
                const bool inside = i >= start && i < start + count;
                ASSERT_EQ(b.data[i], inside ? table[noise[i]] : noise[i]) << start << " " << count << " " << i;
            }
        }
    }
}

}  // namespace

namespace {

// Long ranges go through vector registers: every pair must still change
// places, for even and odd lengths.
TEST(Reverse, LongRangesReverseEveryByte)
{
    for (uint32_t n : {100000u, 100001u}) {
        const auto noise = Noise(n + 20, n);
        Bytes b{noise};
        effect::Reverse(b.sound, 7, 7 + n);
        auto expected = noise;
        std::reverse(expected.begin() + 7, expected.begin() + 7 + n);
        ASSERT_EQ(b.data, expected) << n;
    }
}

}  // namespace
