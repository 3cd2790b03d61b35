// The high-pass, low-pass and enhancer on byte arrays: the half-wave walk
// with its first crossing, the byte just before a half-wave changed with it,
// the length tests, and each byte rule at its edges.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/enhance_high.h"
#include "effects/half_wave.h"
#include "effects/half_wave_high_pass.h"
#include "effects/half_wave_low_pass.h"
#include "tests/effects/byte_runs.h"
#include "tests/effects/effects_fixture.h"

namespace {

using Filter = void (*)(effect::Sound&, uint32_t, uint32_t, int16_t);

// 3 x 150, 10 x 100, 10 x 150, 10 x 100, 3 x 150: half-waves [3, 13),
// [13, 23), [23, 33) and, inside the range [0, 35), the two bytes [33, 35).
std::vector<uint8_t> FourHalfWaves() { return Runs({{3, 150}, {10, 100}, {10, 150}, {10, 100}, {3, 150}}); }

struct FilterCase {
    const char* name;
    Filter filter;
    int16_t diff;
    std::vector<uint8_t> bytes;
    uint32_t start, end;
    std::vector<uint8_t> expected;
};

class HalfWaveFilterTest : public testing::TestWithParam<FilterCase> { };

TEST_P(HalfWaveFilterTest, ChangesExactlyTheseBytes)
{
    const FilterCase& c = GetParam();
    Bytes b{c.bytes};
    b.sound.used = 7;
    c.filter(b.sound, c.start, c.end, c.diff);
    EXPECT_EQ(b.data, c.expected);
    EXPECT_EQ(b.sound.used, 7u) << "the filters never change the used length";
}

INSTANTIATE_TEST_SUITE_P(
    Filters, HalfWaveFilterTest,
    testing::Values(
        // Offsets 12 and 22 are changed twice; the last two-byte half-wave is too short.
        FilterCase{"HighPassFourHalfWaves", effect::HighPass, 5, FourHalfWaves(), 0, 35,
                   Runs({{2, 150}, {1, 139}, {9, 113}, {1, 120}, {9, 139}, {1, 134}, {10, 113}, {3, 150}})},
        // Every half-wave passes, the last two-byte one too; offset 35 lies outside.
        FilterCase{
            "LowPassFourHalfWaves", effect::LowPass, 12, FourHalfWaves(), 0, 35,
            Runs({{2, 150}, {1, 140}, {9, 112}, {1, 119}, {9, 140}, {1, 135}, {9, 112}, {1, 119}, {2, 140}, {1, 150}})},
        FilterCase{"EnhanceFourHalfWaves", effect::EnhanceHigh, 5, FourHalfWaves(), 0, 35,
                   Runs({{2, 150}, {1, 161}, {9, 87}, {1, 67}, {9, 161}, {1, 177}, {10, 87}, {3, 150}})},
        // Low-pass threshold 0: no half-wave is that short.
        FilterCase{"LowPassAtZeroChangesNothing", effect::LowPass, 0, FourHalfWaves(), 0, 35, FourHalfWaves()},
        // Enhancer threshold 0: every half-wave passes; the one-byte
        // half-wave at 1 is raised twice (100, 87, 67).
        FilterCase{"EnhanceAtZeroTakesEveryHalfWave", effect::EnhanceHigh, 0, Runs({{1, 150}, {1, 100}, {1, 150}}), 0,
                   3, Runs({{1, 161}, {1, 67}, {1, 161}})},
        FilterCase{"HighPassNoCrossingHigh", effect::HighPass, 5, Runs({{40, 200}}), 0, 40, Runs({{40, 200}})},
        FilterCase{"LowPassNoCrossingLow", effect::LowPass, 35, Runs({{40, 20}}), 0, 40, Runs({{40, 20}})},
        FilterCase{"EnhanceNoCrossing", effect::EnhanceHigh, 0, Runs({{40, 128}}), 0, 40, Runs({{40, 128}})},
        // The crossing at 10 lies at the range's end: none inside it.
        FilterCase{"CrossingAtTheEndIsOutside", effect::EnhanceHigh, 0, Runs({{10, 100}, {10, 150}}), 0, 10,
                   Runs({{10, 100}, {10, 150}})},
        // Bytes before the range and before the first crossing (but one) stay.
        FilterCase{"StartInsideTheSound", effect::HighPass, 5, Runs({{6, 100}, {6, 150}, {2, 100}}), 2, 14,
                   Runs({{5, 100}, {1, 113}, {6, 139}, {2, 100}})},
        // A range reaching past the buffer stops at its end: the last
        // half-wave [33, 36) ends there and is too short.
        FilterCase{"RangePastTheBuffer", effect::HighPass, 5, FourHalfWaves(), 0, 1000,
                   Runs({{2, 150}, {1, 139}, {9, 113}, {1, 120}, {9, 139}, {1, 134}, {10, 113}, {3, 150}})},
        FilterCase{"EndBeforeStart", effect::EnhanceHigh, 0, FourHalfWaves(), 20, 10, FourHalfWaves()}),
    [](const testing::TestParamInfo<FilterCase>& c) { return std::string(c.param.name); });

// Each rule at its edges, on a half-wave of six bytes c after one byte on
// the other side: bytes 1..6 all become the same value.
struct RuleCase {
    const char* name;
    Filter filter;
    int16_t diff;
    uint8_t before, after;
};

class ByteRuleTest : public testing::TestWithParam<RuleCase> { };

TEST_P(ByteRuleTest, MapsTheByte)
{
    const RuleCase& c = GetParam();
    Bytes b{Runs({{1, static_cast<uint8_t>(c.before >= 128 ? 0 : 255)}, {6, c.before}})};
    c.filter(b.sound, 0, 7, c.diff);
    EXPECT_EQ(Slice(b.data, 1, 7), Runs({{6, c.after}}));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ByteRuleTest,
    testing::Values(
        RuleCase{"HighPass255", effect::HighPass, 5, 255, 192}, RuleCase{"HighPass130", effect::HighPass, 5, 130, 129},
        RuleCase{"HighPass129", effect::HighPass, 5, 129, 129}, RuleCase{"HighPass128", effect::HighPass, 5, 128, 128},
        RuleCase{"HighPass127", effect::HighPass, 5, 127, 127}, RuleCase{"HighPass125", effect::HighPass, 5, 125, 126},
        RuleCase{"HighPass0", effect::HighPass, 5, 0, 63}, RuleCase{"LowPass255", effect::LowPass, 6, 255, 195},
        RuleCase{"LowPass129", effect::LowPass, 6, 129, 129}, RuleCase{"LowPass128", effect::LowPass, 6, 128, 128},
        RuleCase{"LowPass127", effect::LowPass, 6, 127, 127}, RuleCase{"LowPass0", effect::LowPass, 6, 0, 60},
        RuleCase{"Enhance255", effect::EnhanceHigh, 5, 255, 255},
        RuleCase{"Enhance254Clips", effect::EnhanceHigh, 5, 254, 255},
        RuleCase{"Enhance200", effect::EnhanceHigh, 5, 200, 236},
        RuleCase{"Enhance130", effect::EnhanceHigh, 5, 130, 131},
        RuleCase{"Enhance128", effect::EnhanceHigh, 5, 128, 128},
        RuleCase{"Enhance127", effect::EnhanceHigh, 5, 127, 127}, RuleCase{"Enhance60", effect::EnhanceHigh, 5, 60, 27},
        RuleCase{"Enhance1Clips", effect::EnhanceHigh, 5, 1, 0}, RuleCase{"Enhance0", effect::EnhanceHigh, 5, 0, 0}),
    [](const testing::TestParamInfo<RuleCase>& c) { return std::string(c.param.name); });

// The length tests at their thresholds: a half-wave of exactly diff bytes
// passes both; one byte longer or shorter fails one.
TEST(HalfWaveLength, ThresholdIsInclusive)
{
    for (uint8_t length : {4, 5, 6}) {
        Bytes high{Runs({{1, 100}, {length, 200}, {1, 100}})};
        Bytes low{high.data};
        effect::HighPass(high.sound, 0, length + 1u, 5);
        effect::LowPass(low.sound, 0, length + 1u, 5);
        EXPECT_EQ(high.data[1] != 200, length >= 5) << "high-pass, length " << int(length);
        EXPECT_EQ(low.data[1] != 200, length <= 5) << "low-pass, length " << int(length);
    }
}

// The block-wise walk against the steps taken one byte at a time, on
// sounds whose half-waves are short (noise), of every length around the
// counting limits, and longer than a counting chunk; with ranges that start
// and end at odd offsets.
struct ReferenceFilter {
    effect::Scale scale;
    int k, divisor;
    bool atLeast;
};

uint8_t ReferenceRule(const ReferenceFilter& f, int c)
{
    if (c == 127 || c == 128) return static_cast<uint8_t>(c);
    const int amplitude = c >= 128 ? c - 128 : 127 - c;
    const int change = amplitude * f.k / f.divisor;
    const int towards = c >= 128 ? -change : change;
    return static_cast<uint8_t>(std::clamp(c + (f.scale == effect::Scale::Softer ? towards : -towards), 0, 255));
}

void ReferenceWalk(std::vector<uint8_t>& x, uint32_t start, uint32_t end, const ReferenceFilter& f, int diff)
{
    auto high = [&](uint32_t i) { return x[i] >= 128; };
    uint32_t i = start;
    do {
        ++i;
    } while (i < end && high(i) == high(i - 1));
    while (i < end) {
        const uint32_t b = i;
        do {
            ++i;
        } while (i < end && high(i) == high(i - 1));
        const int length = static_cast<int>(i - b);
        if (f.atLeast ? length >= diff : length <= diff) {
            for (uint32_t j = b - 1; j < i; ++j) x[j] = ReferenceRule(f, x[j]);
        }
    }
}

std::vector<uint8_t> Waves(std::initializer_list<uint32_t> lengths, uint32_t repeat)
{
    std::vector<uint8_t> bytes;
    uint8_t level = 60;
    for (uint32_t r = 0; r < repeat; ++r) {
        for (uint32_t length : lengths) {
            level = static_cast<uint8_t>(level >= 128 ? level - 120 + r % 7 : level + 120 + r % 5);
            bytes.insert(bytes.end(), length, level);
        }
    }
    return bytes;
}

TEST(HalfWaveWalk, MatchesTheByteWiseSteps)
{
    const std::vector<uint8_t> sounds[] = {
        Noise(20000, 7),
        Waves({1, 2, 3, 14, 15, 16, 17, 1, 31, 35, 36, 63, 64, 65, 5, 4}, 60),
        Waves({40000, 3, 70000, 1, 2, 16, 15, 100}, 1),
    };
    const struct {
        const char* name;
        void (*filter)(effect::Sound&, uint32_t, uint32_t, int16_t);
        ReferenceFilter reference;
    } filters[] = {
        {"high-pass", effect::HighPass, {effect::Scale::Softer, 10, 20, true}},
        {"low-pass", effect::LowPass, {effect::Scale::Softer, 10, 21, false}},
        {"enhancer", effect::EnhanceHigh, {effect::Scale::Louder, 1, 2, true}},
    };
    for (const auto& sound : sounds) {
        const auto size = static_cast<uint32_t>(sound.size());
        for (const auto& f : filters) {
            for (int16_t diff : {-3, 0, 1, 2, 5, 15, 16, 17, 35, 63, 64}) {
                for (uint32_t start : {0u, 3u, 65u}) {
                    const uint32_t end = size - start / 3;
                    std::vector<uint8_t> expected = sound;
                    ReferenceWalk(expected, start, end, f.reference, diff);
                    Bytes b{sound};
                    f.filter(b.sound, start, end, diff);
                    ASSERT_EQ(b.data, expected) << f.name << ", diff " << diff << ", sound of " << size
                                                << " bytes, range " << start << ".." << end;
                }
            }
        }
    }
}

// In stereo each channel is walked on its own: the left samples within the
// range (every second byte) as one sound, the right ones as another; no
// byte of one channel changes the other's result.
TEST(HalfWaveWalk, StereoFiltersEachChannelOnItsOwn)
{
    const std::vector<uint8_t> left = Waves({3, 9, 1, 20, 2, 40, 5}, 40), right = Noise(left.size(), 3);
    std::vector<uint8_t> sound;
    for (size_t i = 0; i < left.size(); ++i) sound.insert(sound.end(), {left[i], right[i]});
    const auto size = static_cast<uint32_t>(sound.size());
    const struct {
        const char* name;
        void (*filter)(effect::Sound&, uint32_t, uint32_t, int16_t);
        ReferenceFilter reference;
        int16_t diff;
    } filters[] = {
        {"high-pass", effect::HighPass, {effect::Scale::Softer, 10, 20, true}, 5},
        {"low-pass", effect::LowPass, {effect::Scale::Softer, 10, 21, false}, 10},
        {"enhancer", effect::EnhanceHigh, {effect::Scale::Louder, 1, 2, true}, 0},
    };
    for (const auto& f : filters) {
        for (uint32_t start : {0u, 3u}) {
            const uint32_t end = size - 1;
            std::vector<uint8_t> expected = sound;
            for (uint32_t first = start; first < start + 2; ++first) {
                std::vector<uint8_t> channel;
                for (uint32_t i = first; i < end; i += 2) channel.push_back(sound[i]);
                ReferenceWalk(channel, 0, static_cast<uint32_t>(channel.size()), f.reference, f.diff);
                for (uint32_t k = 0; k < channel.size(); ++k) expected[first + 2 * k] = channel[k];
            }
            Bytes b{sound};
            b.sound.stereo = true;
            f.filter(b.sound, start, end, f.diff);
            ASSERT_EQ(b.data, expected) << f.name << ", range " << start << ".." << end;
        }
    }
}

}  // namespace
