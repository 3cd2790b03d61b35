// The silence trimmer on byte arrays: which quiet stretches become silence,
// the loud byte before them, the 32768-byte fill limit and the widening of
// short ranges; in stereo the same by whole frames.
#include <gtest/gtest.h>

#include "effects/trim_silence.h"
#include "tests/effects/byte_runs.h"
#include "tests/effects/effects_fixture.h"

namespace {

struct TrimCase {
    const char* name;
    int16_t varia;
    std::vector<uint8_t> bytes;
    uint32_t start, end;
    std::vector<uint8_t> expected;
    bool stereo = false;
};

class TrimSilenceTest : public testing::TestWithParam<TrimCase> { };

TEST_P(TrimSilenceTest, SilencesExactlyTheseBytes)
{
    const TrimCase& c = GetParam();
    Bytes b{c.bytes};
    b.sound.used = 11;
    b.sound.stereo = c.stereo;
    effect::TrimSilence(b.sound, c.start, c.end, c.varia);
    EXPECT_EQ(b.data, c.expected);
    EXPECT_EQ(b.sound.used, 11u) << "the trimmer never changes the used length";
}

INSTANTIATE_TEST_SUITE_P(
    Trimmer, TrimSilenceTest,
    testing::Values(
        // The loud byte before the stretch (offset 9) is silenced with it.
        TrimCase{"StretchBetweenLoudBytes", 4, Runs({{10, 200}, {400, 130}, {1, 200}}), 0, 411,
                 Runs({{9, 200}, {401, 127}, {1, 200}})},
        TrimCase{"Stretch391Stays", 4, Runs({{5, 200}, {391, 128}, {1, 200}}), 0, 397,
                 Runs({{5, 200}, {391, 128}, {1, 200}})},
        TrimCase{"Stretch392Silenced", 4, Runs({{5, 200}, {392, 128}, {1, 200}}), 0, 398,
                 Runs({{4, 200}, {393, 127}, {1, 200}})},
        // Only the first 32768 bytes from the loud byte before the stretch.
        TrimCase{"FillStopsAt32768", 4, Runs({{5, 200}, {40000, 128}, {1, 200}}), 0, 40006,
                 Runs({{4, 200}, {32768, 127}, {7233, 128}, {1, 200}})},
        TrimCase{"StretchAtTheEndStays", 4, Runs({{5, 200}, {500, 128}}), 0, 505, Runs({{5, 200}, {500, 128}})},
        // From the range start up to the first loud byte.
        TrimCase{"StretchFromTheStart", 4, Runs({{400, 128}, {1, 200}}), 0, 401, Runs({{400, 127}, {1, 200}})},
        TrimCase{"LoudByteAfterTheRangeIsOutside", 4, Runs({{5, 200}, {400, 128}, {1, 200}}), 0, 405,
                 Runs({{5, 200}, {400, 128}, {1, 200}})},
        // The band is 128 - varia .. 128 + varia.
        TrimCase{"BandEdgesAreQuiet", 4, Runs({{1, 200}, {200, 124}, {200, 132}, {1, 0}}), 0, 402,
                 Runs({{401, 127}, {1, 0}})},
        TrimCase{"JustOutsideTheBandIsLoud", 4, Runs({{1, 200}, {200, 123}, {200, 133}, {1, 0}}), 0, 402,
                 Runs({{1, 200}, {200, 123}, {200, 133}, {1, 0}})},
        TrimCase{"NarrowBand", 1, Runs({{1, 200}, {400, 130}, {1, 0}}), 0, 402, Runs({{1, 200}, {400, 130}, {1, 0}})},
        // A range of one byte grows to 393, which reaches the loud byte at 392.
        TrimCase{"ShortRangeIsWidened", 4, Runs({{392, 128}, {1, 200}}), 0, 1, Runs({{392, 127}, {1, 200}})},
        // A range of exactly 392 bytes is not widened.
        TrimCase{"Range392IsNotWidened", 4, Runs({{392, 128}, {1, 200}}), 0, 392, Runs({{392, 128}, {1, 200}})},
        // Widening stops at the end of the buffer.
        TrimCase{"WideningStopsAtTheBuffer", 4, Runs({{1, 200}, {99, 128}}), 50, 60, Runs({{1, 200}, {99, 128}})},
        TrimCase{"RangePastTheBuffer", 4, Runs({{1, 200}, {400, 128}, {1, 0}}), 1, 5000,
                 Runs({{1, 200}, {400, 127}, {1, 0}})},
        // Stereo: the loud frame before the stretch is silenced whole.
        TrimCase{"StereoStretchBetweenLoudFrames", 4, Runs({{10, 200}, {400, 130}, {2, 200}}), 0, 412,
                 Runs({{8, 200}, {402, 127}, {2, 200}}), true},
        // A frame is loud when either byte is: the stretch runs from the frame
        // with a loud left byte up to the frame with a loud right byte, which
        // stays whole.
        TrimCase{"StereoFrameLoudByEitherByte", 4, Runs({{1, 200}, {402, 130}, {1, 200}}), 0, 404,
                 Runs({{402, 127}, {1, 130}, {1, 200}}), true},
        // The counts stay in bytes: 195 quiet frames stay, 196 are silenced.
        TrimCase{"Stereo195FramesStay", 4, Runs({{2, 200}, {390, 128}, {2, 200}}), 0, 394,
                 Runs({{2, 200}, {390, 128}, {2, 200}}), true},
        TrimCase{"Stereo196FramesSilenced", 4, Runs({{2, 200}, {392, 128}, {2, 200}}), 0, 396,
                 Runs({{394, 127}, {2, 200}}), true},
        // From an odd start the frame cut in two stays; the frames from the
        // first whole one are judged and silenced.
        TrimCase{"StereoOddStart", 4, Runs({{400, 128}, {2, 200}}), 1, 402, Runs({{2, 128}, {398, 127}, {2, 200}}),
                 true}),
    [](const testing::TestParamInfo<TrimCase>& c) { return std::string(c.param.name); });

}  // namespace
