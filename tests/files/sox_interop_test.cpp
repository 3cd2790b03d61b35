// Files that SoX writes load here, and files saved here read in SoX, with
// the same samples and rate. Skipped when SoX is not installed.
#include "files/voc.h"
#include "files/wav.h"
#include "tests/files/sox_fixture.h"

namespace {

using SoxInterop = SoxFilesTest;

TEST_F(SoxInterop, SoxEightBitVocFilesLoad)
{
    const Bytes samples = Ramp(4000, 3);
    SoxWrite(samples, "-e unsigned -b 8", 8000, 1, "M8.VOC");
    // Byte 26 is the type of the first block after the 26-byte file header, so this checks that
    // SoX wrote mono 8-bit as a plain type 1 block.
    ASSERT_EQ(ReadHostFile("M8.VOC")[26], 1);  // a type 1 block
    ASSERT_EQ(VOCload("C:\\M8.VOC"), 0);
    EXPECT_EQ(Buffer(0, 4000), samples);
    EXPECT_EQ(ES.PlaySpeed, 8000u);
    EXPECT_EQ(ES.Stereo, 0);

    SoxWrite(samples, "-e unsigned -b 8", 22050, 2, "S8.VOC");
    ASSERT_EQ(ReadHostFile("S8.VOC")[26], 8);  // type 8, then type 1
    ASSERT_EQ(VOCload("C:\\S8.VOC"), 0);
    EXPECT_EQ(Buffer(0, 4000), samples);
    EXPECT_EQ(ES.Stereo, 1);
    // A stereo rate reaches the loader through a type 8 time constant, which cannot hold every
    // rate exactly, so the reload is only required to be within 0.2 percent of 22050 Hz.
    EXPECT_NEAR(ES.PlaySpeed, 22050, 22050 * 0.002);
}

TEST_F(SoxInterop, SoxSixteenBitVocFilesLoadConverted)
{
    const Bytes samples = Signed16Ramp(3000);
    for (int channels : {1, 2}) {
        SoxWrite(samples, "-e signed -b 16", 44100, channels, "W16.VOC");
        // Sixteen-bit samples only fit a type 9 block, so SoX must have written one for the loader
        // to convert.
        ASSERT_EQ(ReadHostFile("W16.VOC")[26], 9);
        ASSERT_EQ(VOCload("C:\\W16.VOC"), 0);
        // VOClast counts samples, not bytes or frames: in stereo the 3000 samples are 1500 frames
        // of two, and the buffer still holds 3000 bytes.
        EXPECT_EQ(Buffer(0, 3000), Rounded(samples));
        EXPECT_EQ(ES.VOClast, 3000u);
        EXPECT_EQ(ES.Stereo, channels - 1);
        EXPECT_EQ(ES.PlaySpeed, 44100u);
    }
}

TEST_F(SoxInterop, SoxWavFilesLoad)
{
    const Bytes samples8 = Ramp(5000, 9);
    SoxWrite(samples8, "-e unsigned -b 8", 11025, 2, "E.WAV");
    ASSERT_EQ(WAVload("C:\\E.WAV"), 0);
    EXPECT_EQ(Buffer(0, 5000), samples8);
    EXPECT_EQ(ES.Stereo, 1);
    EXPECT_EQ(ES.PlaySpeed, 11025u);

    const Bytes samples16 = Signed16Ramp(5000);
    SoxWrite(samples16, "-e signed -b 16", 48000, 1, "S.WAV");
    ASSERT_EQ(WAVload("C:\\S.WAV"), 0);
    // The 16-bit WAV samples are expected to load as the same rounded 8-bit values as the 16-bit
    // VOC samples.
    EXPECT_EQ(Buffer(0, 5000), Rounded(samples16));
    EXPECT_EQ(ES.VOClast, 5000u);
    EXPECT_EQ(ES.Stereo, 0);
    EXPECT_EQ(ES.PlaySpeed, 48000u);
}

TEST_F(SoxInterop, SavedVocFilesReadInSox)
{
    const Bytes samples = Ramp(6000, 5);
    std::memcpy(ES.VOCp, samples.data(), samples.size());
    for (uint32_t rate : {2000u, 8000u, 22050u, 44100u}) {
        for (uint8_t stereo : {0, 1}) {
            SCOPED_TRACE(std::to_string(rate) + (stereo ? " stereo" : " mono"));
            ES.Stereo = stereo;
            ASSERT_EQ(VOCsave("C:\\OUT.VOC", 0, 6000, rate), 0);
            // Samples must come back exactly at every rate and mode; only the rate gets a
            // tolerance, since a saved rate may go through a time constant.
            EXPECT_EQ(SoxRead("OUT.VOC"), samples);
            EXPECT_NEAR(SoxInfo("-r", "OUT.VOC"), rate, rate * 0.002);
            EXPECT_EQ(SoxInfo("-c", "OUT.VOC"), stereo + 1);
        }
    }
}

TEST_F(SoxInterop, LongSavedRangeReadsInSox)
{
    // Twenty million samples is more than one type 1 block can hold, so the saved file needs
    // continuation blocks, and SoX must read across the join.
    constexpr uint32_t Count = 20000000;
    MakeEditBuffer(Count + 64);
    // The i >> 12 term changes the pattern every 4096 bytes, so a block that is dropped, doubled
    // or moved does not compare equal by chance, as a pure 256-byte period might.
    for (uint32_t i = 0; i < Count; ++i) ES.VOCp[i] = static_cast<uint8_t>(i * 13 + (i >> 12));
    ES.Stereo = 0;
    ASSERT_EQ(VOCsave("C:\\LONG.VOC", 0, Count, 22050), 0);
    const Bytes read = SoxRead("LONG.VOC");
    ASSERT_EQ(read.size(), Count);
    EXPECT_TRUE(std::equal(read.begin(), read.end(), ES.VOCp));
    EXPECT_NEAR(SoxInfo("-r", "LONG.VOC"), 22050, 22050 * 0.002);
}

}  // namespace
