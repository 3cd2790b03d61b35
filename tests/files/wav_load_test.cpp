// Loading RIFF WAVE files.
#include <cmath>

#include "files/wav.h"
#include "tests/files/files_fixture.h"

namespace {

using WavLoad = FilesTest;

// Lays out each float as its four IEEE bytes, lowest first, by copying its bits into a 32-bit
// integer, the way a float data chunk stores them.
Bytes Float32(std::initializer_list<float> samples)
{
    Bytes out;
    for (float s : samples) {
        uint32_t raw = 0;
        std::memcpy(&raw, &s, sizeof raw);
        AppendLe(out, raw, 4);
    }
    return out;
}

// An 8-bit file's samples go into the buffer unchanged; the count must come from the data chunk
// (2000), and the bytes after the sound must read 127.
TEST_F(WavLoad, EightBitStereoIsCopiedAndCountsTheSamples)
{
    const Bytes data = Ramp(2000);
    const Bytes file = Wav(2, 22050, 8, data);
    WriteHostFile("S.WAV", file);
    // Set to a nonzero zoom level so the test sees the load put it back to 0.
    ES.ZoomNr = 2;
    ASSERT_EQ(WAVload("C:\\S.WAV"), 0);
    EXPECT_EQ(ES.Stereo, 1);
    EXPECT_EQ(ES.PlaySpeed, 22050u);
    EXPECT_EQ(ES.ZoomNr, 0);
    EXPECT_EQ(ES.VOClast, 2000u);  // the data chunk's samples, not the file size
    EXPECT_EQ(ES.Zoom[1][0], 2000u);
    EXPECT_EQ(Buffer(0, 2000), data);
    EXPECT_EQ(Buffer(2000, 44), Bytes(44, 127));
}

TEST_F(WavLoad, TheFullRateIsTakenWithinTheEditorsRange)
{
    // Each pair is the file's rate and the PlaySpeed expected: 96000 and 8000 stay, 192000 is
    // lowered to 100000 and 1000 is raised to 2000, so rates are held to 2000 to 100000.
    const std::pair<uint32_t, uint32_t> cases[] = {{96000, 96000}, {8000, 8000}, {192000, 100000}, {1000, 2000}};
    for (auto [rate, expected] : cases) {
        WriteHostFile("R.WAV", Wav(1, rate, 8, Ramp(10)));
        ASSERT_EQ(WAVload("C:\\R.WAV"), 0);
        EXPECT_EQ(ES.PlaySpeed, expected);
        EXPECT_EQ(ES.Stereo, 0);
    }
}

// Other chunks before and between, odd sizes padded: only the samples load.
TEST_F(WavLoad, ChunksAreWalkedToTheData)
{
    // LIST and fact have odd sizes (17 and 3), so the walk must step over their pad bytes to reach
    // fmt and data, and the junk chunk after data must not load.
    const Bytes data = Ramp(333);
    WriteHostFile("C.WAV",
                  Riff("WAVE",
                       {Chunk("LIST", Bytes(17, 'i')), FormatChunk(1, 1, 11025, 8), Chunk("fact", Bytes(3, 9)),
                        Chunk("data", data), Chunk("junk", Bytes(8, 0))}));
    ASSERT_EQ(WAVload("C:\\C.WAV"), 0);
    EXPECT_EQ(Buffer(0, 333), data);
    EXPECT_EQ(ES.VOCp[333], 127);
    EXPECT_EQ(ES.VOClast, 333u);
    EXPECT_EQ(ES.PlaySpeed, 11025u);
}

TEST_F(WavLoad, WiderSamplesAreRoundedToEightBits)
{
    struct Case {
        const char* what;
        Bytes fmt;
        Bytes data;
        Bytes expected;
    };
    // The expected bytes follow a rule: a 16-bit sample is shifted up by 32768 and rounded to the
    // nearest step of 256, halves up. So -129 gives 127, -128 to 127 give 128, and 32767 would
    // give 256 and is held at 255. Wider samples keep the same halfway point, and floats map -1..1
    // to 0..255 around 128, held at the ends, with NaN as 128.
    const Case cases[] = {
        {"16-bit",
         FormatChunk(1, 1, 8000, 16),
         Le16({-32768, -129, -128, 0, 127, 128, 32767}),
         {0, 127, 128, 128, 128, 129, 255}},
        {"24-bit",
         FormatChunk(1, 1, 8000, 24),
         {0x00, 0x00, 0x80, 0xFF, 0x7F, 0x00, 0x00, 0x80, 0x00, 0xFF, 0xFF, 0x7F},
         {0, 128, 129, 255}},
        {"32-bit",
         FormatChunk(1, 1, 8000, 32),
         {0x00, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x80, 0x00, 0xFF, 0xFF, 0xFF, 0x7F},
         {0, 128, 129, 255}},
        {"float",
         FormatChunk(3, 1, 8000, 32),
         Float32({-1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 2.0f, -7.0f, NAN}),
         {0, 64, 128, 192, 255, 255, 0, 128}},
        {"12 bits in 16", FormatChunk(1, 1, 8000, 12), Le16({-32768, 0x10, 0x7FF0}), {0, 128, 255}},
        {"extensible 16-bit", ExtensibleFormatChunk(1, 1, 8000, 16), Le16({-32768, 0, 32767}), {0, 128, 255}},
        {"extensible float", ExtensibleFormatChunk(3, 1, 8000, 32), Float32({-1.0f, 0.25f}), {0, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteHostFile("W.WAV", Riff("WAVE", {c.fmt, Chunk("data", c.data)}));
        ASSERT_EQ(WAVload("C:\\W.WAV"), 0);
        EXPECT_EQ(Buffer(0, static_cast<uint32_t>(c.expected.size())), c.expected);
        EXPECT_EQ(ES.VOClast, c.expected.size());  // the samples, not the file size
        // The byte after the converted samples must read 127, as after an 8-bit load.
        EXPECT_EQ(ES.VOCp[c.expected.size()], 127);
    }
}

// Nine bytes of 16-bit stereo are four whole samples and a stray byte; the stray byte is dropped,
// leaving two frames of left and right.
TEST_F(WavLoad, ConvertedStereoKeepsWholeFrames)
{
    Bytes data = Le16({-32768, 32767, 0, 0});
    data.push_back(0x12);  // half a sample
    WriteHostFile("F.WAV", Riff("WAVE", {FormatChunk(1, 2, 44100, 16), Chunk("data", data)}));
    ASSERT_EQ(WAVload("C:\\F.WAV"), 0);
    EXPECT_EQ(ES.Stereo, 1);
    EXPECT_EQ(ES.VOClast, 4u);
    EXPECT_EQ(Buffer(0, 4), (Bytes{0, 255, 128, 128}));
}

TEST_F(WavLoad, ConvertedSamplesAtAnOffsetAreCutAtTheBufferEnd)
{
    MakeEditBuffer(1000, 950);
    // From 900 there are 100 bytes of room. The 500 samples of 0x4000 each convert to 192 ((16384
    // + 32768 + 128) >> 8), but only 100 fit. The load returns 1 with the cut message, and byte
    // 899 stays as it was.
    ES.Ferste = 900;
    ES.ZoomNr = 1;
    Bytes data;
    for (int i = 0; i < 500; ++i) AppendLe(data, 0x4000, 2);
    WriteHostFile("O.WAV", Wav(1, 8000, 16, data));
    TypeKeyAhead();
    ASSERT_EQ(WAVload("C:\\O.WAV"), 1);
    EXPECT_NE(console.find("Fehler: Datei größer als der Edit-Buffer, gekürzt !!"), std::string::npos) << console;
    EXPECT_TRUE(TakeWaitingKey());
    EXPECT_EQ(ES.VOClast, 1000u);
    EXPECT_EQ(ES.Zoom[1][0], 1000u);
    EXPECT_EQ(ES.ZoomNr, 1);
    EXPECT_EQ(Buffer(900, 100), Bytes(100, 192));
    EXPECT_EQ(ES.VOCp[899], Untouched);
}

TEST_F(WavLoad, ShortConvertedFileAtAnOffsetKeepsTheLongerSound)
{
    // The sound already reaches 5000, past the 103 where the three samples end, so only bytes 100
    // to 102 change and VOClast stays 5000.
    ES.VOClast = 5000;
    ES.Ferste = 100;
    WriteHostFile("O.WAV", Wav(1, 8000, 16, Le16({0, 0, 0})));
    ASSERT_EQ(WAVload("C:\\O.WAV"), 0);
    EXPECT_EQ(ES.VOClast, 5000u);
    EXPECT_EQ(Buffer(100, 3), Bytes(3, 128));
    EXPECT_EQ(ES.VOCp[103], Untouched);
}

TEST_F(WavLoad, DataSizeBeyondTheFileEndIsCutToTheFile)
{
    // Bytes 40 to 43 hold the data chunk's size here; set to all ones, it claims far more than the
    // 100 bytes present, and only those may load.
    Bytes file = Wav(1, 8000, 8, Ramp(100));
    file[40] = file[41] = file[42] = file[43] = 0xFF;  // as a streaming writer leaves it
    WriteHostFile("T.WAV", file);
    ASSERT_EQ(WAVload("C:\\T.WAV"), 0);
    EXPECT_EQ(Buffer(0, 100), Ramp(100));
    EXPECT_EQ(ES.VOCp[100], 127);
    EXPECT_EQ(ES.VOClast, 100u);
}

// 8-bit data longer than the room after p: what fits, and the message.
TEST_F(WavLoad, EightBitDataLongerThanTheRoomIsCut)
{
    MakeEditBuffer(1000, 950);
    // From 600 the room is 400 bytes: 401 samples are cut to 400 with the message and a return of
    // 1, while exactly 400 load without it.
    ES.Ferste = 600;
    WriteHostFile("L.WAV", Wav(1, 8000, 8, Ramp(401)));
    TypeKeyAhead();
    ASSERT_EQ(WAVload("C:\\L.WAV"), 1);
    EXPECT_NE(console.find("gekürzt"), std::string::npos) << console;
    EXPECT_TRUE(TakeWaitingKey());
    EXPECT_EQ(ES.VOClast, 1000u);
    EXPECT_EQ(Buffer(600, 400), Ramp(400));
    console.clear();
    WriteHostFile("F.WAV", Wav(1, 8000, 8, Ramp(400)));
    ASSERT_EQ(WAVload("C:\\F.WAV"), 0);
    EXPECT_EQ(console.find("gekürzt"), std::string::npos) << "exactly the room";
}

// What the editor cannot take changes nothing and is reported.
TEST_F(WavLoad, UnknownFormatsChangeNothing)
{
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"not WAVE", Riff("AVI ", {FormatChunk(1, 1, 8000, 8), Chunk("data", Ramp(10))})},
        {"ADPCM", Wav(1, 8000, 4, Ramp(10), 2)},
        {"three channels", Wav(3, 8000, 8, Ramp(12))},
        {"no data chunk", Riff("WAVE", {FormatChunk(1, 1, 8000, 8)})},
        {"no format chunk", Riff("WAVE", {Chunk("data", Ramp(10))})},
        {"64-bit float", Wav(1, 8000, 64, Ramp(16), 3)},
        {"format chunk too short", Riff("WAVE", {Chunk("fmt ", Bytes(10, 1)), Chunk("data", Ramp(10))})},
        {"extensible with another GUID",
         Riff("WAVE",
              {[] {
                   Bytes fmt = ExtensibleFormatChunk(1, 1, 8000, 16);
                   // Flipping the chunk's last byte changes the GUID at its end, which must make
                   // the format unknown.
                   fmt.back() ^= 1;
                   return fmt;
               }(),
               Chunk("data", Ramp(10))})},
        {"truncated header", Bytes{'R', 'I', 'F', 'F', 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        console.clear();
        WriteHostFile("U.WAV", c.file);
        // Distinct values are set before each call, so a load that touched any of them shows.
        ES.VOClast = 444;
        ES.PlaySpeed = 12000;
        ES.Stereo = 0;
        ES.ZoomNr = 3;
        ES.Zoom[1][0] = 555;
        TypeKeyAhead();
        EXPECT_EQ(WAVload("C:\\U.WAV"), 1);
        EXPECT_NE(console.find("Fehler im WAV-File oder unbekanntes Format !!"), std::string::npos) << console;
        EXPECT_NE(console.find("Taste oder Mausklick für weiter."), std::string::npos);
        EXPECT_TRUE(TakeWaitingKey());
        EXPECT_EQ(ES.VOClast, 444u);
        EXPECT_EQ(ES.PlaySpeed, 12000u);
        EXPECT_EQ(ES.Stereo, 0);
        EXPECT_EQ(ES.ZoomNr, 3);
        EXPECT_EQ(ES.Zoom[1][0], 555u);
        EXPECT_EQ(ES.VOCp[0], Untouched);
    }
}

TEST_F(WavLoad, MissingFileChangesNothingWithoutAMessage)
{
    ES.VOClast = 444;
    // A file that cannot be opened returns 0 rather than 1 and prints nothing.
    EXPECT_EQ(WAVload("C:\\GONE.WAV"), 0);
    EXPECT_EQ(ES.VOClast, 444u);
    EXPECT_TRUE(console.empty());
}

}  // namespace
