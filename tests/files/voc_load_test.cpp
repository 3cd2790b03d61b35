// Loading Creative Voice Files and raw files into the edit buffer.
#include "files/voc.h"
#include "tests/files/files_fixture.h"

namespace {

using VocLoad = FilesTest;

TEST_F(VocLoad, MonoFileAtZeroTakesRateAndCountsTheSamples)
{
    const Bytes samples = Ramp(1000);
    const Bytes file = Voc({Type1(131, samples)});
    WriteHostFile("A.VOC", file);
    // Stereo and ZoomNr start at values other than the ones expected, so the assertions show that
    // a load at 0 resets them.
    ES.Stereo = 1;
    ES.ZoomNr = 3;
    ASSERT_EQ(VOCload("C:\\A.VOC"), 0);
    EXPECT_EQ(ES.PlaySpeed, 8000u);
    EXPECT_EQ(ES.Stereo, 0);
    EXPECT_EQ(ES.ZoomNr, 0);
    EXPECT_EQ(ES.VOClast, 1000u);  // the samples, not the headers
    // The first zoom level's length is kept equal to the used length after a load.
    EXPECT_EQ(ES.Zoom[1][0], ES.VOClast);
    EXPECT_EQ(Buffer(0, 1000), samples);
    // Behind the samples: silence up to the last 4 to 7 bytes of the buffer.
    const uint32_t fill_end = (ES.VOClength / 4 - 1) * 4;
    for (uint32_t i = 1000; i < fill_end; ++i) ASSERT_EQ(ES.VOCp[i], 127) << i;
    for (uint32_t i = fill_end; i < ES.VOClength; ++i) ASSERT_EQ(ES.VOCp[i], Untouched) << i;
}

TEST_F(VocLoad, ExtendedBlockSetsStereoRateForTheNextSoundBlock)
{
    const Bytes samples = Ramp(400);
    // Blocks between the type 8 and its type 1 do not matter.
    WriteHostFile("S.VOC",
                  Voc({Type8(59731, 1), VocBlock(5, Bytes(9, 'T')), VocBlock(4, {1, 0}), Type1(0x10, samples)}));
    // The type 5 and type 4 blocks sit between the type 8 and the type 1, and the type 8 still
    // applies to the sound block.
    ASSERT_EQ(VOCload("C:\\S.VOC"), 0);
    EXPECT_EQ(ES.Stereo, 1);
    EXPECT_EQ(ES.PlaySpeed, 22065u);  // 256000000 / 5801 / 2
    EXPECT_EQ(Buffer(0, 400), samples);
}

TEST_F(VocLoad, ExtendedBlockCountsOnceOnly)
{
    // Only the first type 1 follows the type 8; the second has none before it, so its own time
    // constant 131 decides the final rate and mode, 8000 Hz mono.
    WriteHostFile("T.VOC", Voc({Type8(59731, 1), Type1(0x10, Ramp(10)), Type1(131, Ramp(10))}));
    ASSERT_EQ(VOCload("C:\\T.VOC"), 0);
    EXPECT_EQ(ES.Stereo, 0);
    EXPECT_EQ(ES.PlaySpeed, 8000u);
    // The second block's samples follow the first's directly at offset 10; the type 8 adds no
    // bytes.
    EXPECT_EQ(Buffer(10, 10), Ramp(10));
}

TEST_F(VocLoad, BlocksFollowOneAnother)
{
    const Bytes a = Ramp(50, 3), b = Ramp(30, 5);
    // The type 6 and type 7 blocks add nothing to the buffer: b lands right after the 20 bytes of
    // silence, at 70.
    WriteHostFile("B.VOC",
                  Voc({Type1(131, a), SilenceBlock(20), VocBlock(6, {2, 0}), VocBlock(2, b), VocBlock(7, {})}));
    ASSERT_EQ(VOCload("C:\\B.VOC"), 0);
    EXPECT_EQ(Buffer(0, 50), a);
    // A silence block writes its length in bytes of value 127, the same value as the fill behind
    // the samples.
    EXPECT_EQ(Buffer(50, 20), Bytes(20, 127));
    EXPECT_EQ(Buffer(70, 30), b);
    EXPECT_EQ(ES.VOClast, 100u);  // silence blocks count
}

// Where the loaded samples end: at 0 the new length; at an offset the
// longer of the sound and the samples.
TEST_F(VocLoad, TheUsedLengthEndsWithTheLoadedSamples)
{
    struct Case {
        uint32_t at;
        uint32_t last_before;
        uint32_t last;
    } cases[] = {{0, 10000, 130}, {500, 10000, 10000}, {9950, 10000, 10080}, {20000, 10000, 20130}};
    WriteHostFile("A.VOC",
                  Voc({Type8(59731, 1), Type1(0x10, Ramp(100)), SilenceBlock(30), VocBlock(5, Bytes(9, 'T'))}));
    for (const Case c : cases) {
        SCOPED_TRACE(c.at);
        ES.Ferste = c.at;
        ES.VOClast = c.last_before;
        ASSERT_EQ(VOCload("C:\\A.VOC"), 0);
        EXPECT_EQ(ES.VOClast, c.last);
        EXPECT_EQ(ES.Zoom[1][0], c.last);
    }
}

TEST_F(VocLoad, EndOfFileEndsTheWalkLikeATerminator)
{
    Bytes file = Voc({Type1(131, Ramp(100))}, false);
    file.erase(file.end() - 30, file.end());  // cut inside the samples
    WriteHostFile("C.VOC", file);
    // Only 70 of the 100 samples are in the file; they load, the load still returns 0, and the 127
    // fill starts right after them.
    ASSERT_EQ(VOCload("C:\\C.VOC"), 0);
    EXPECT_EQ(Buffer(0, 70), Ramp(70));
    EXPECT_EQ(ES.VOCp[70], 127);
}

TEST_F(VocLoad, RawFileIsCopiedUnchangedWithRateAndModeKept)
{
    // A file without a VOC header is copied as it stands; it holds no rate or mode, so PlaySpeed
    // and Stereo keep the values set before.
    const Bytes raw = Ramp(5000, 13);
    WriteHostFile("R.V8", raw);
    ES.PlaySpeed = 17000;
    ES.Stereo = 1;
    ASSERT_EQ(VOCload("C:\\R.V8"), 0);
    EXPECT_EQ(ES.VOClast, 5000u);
    EXPECT_EQ(Buffer(0, 5000), raw);
    EXPECT_EQ(ES.PlaySpeed, 17000u);
    EXPECT_EQ(ES.Stereo, 1);
}

TEST_F(VocLoad, MissingFileChangesNothing)
{
    ES.VOClast = 777;
    ES.ZoomNr = 2;
    // A file that cannot be opened returns 0 here, not the 1 of other errors, and changes neither
    // the used length, the zoom level nor the buffer.
    EXPECT_EQ(VOCload("C:\\NONE.VOC"), 0);
    EXPECT_EQ(ES.VOClast, 777u);
    EXPECT_EQ(ES.ZoomNr, 2);
    EXPECT_EQ(ES.VOCp[0], Untouched);
}

TEST_F(VocLoad, LoadAtAnOffsetKeepsTheRestAndTheZoomLevel)
{
    WriteHostFile("A.VOC", Voc({Type1(131, Ramp(100))}));
    ES.Ferste = 500;
    ES.VOClast = 10000;
    ES.ZoomNr = 4;
    ASSERT_EQ(VOCload("C:\\A.VOC"), 0);
    EXPECT_EQ(ES.ZoomNr, 4);
    EXPECT_EQ(ES.VOClast, 10000u);  // the file ends before the sound does
    EXPECT_EQ(ES.Zoom[1][0], 10000u);
    // The bytes on both sides of the loaded range stay untouched, so a load at an offset writes
    // only where its samples go.
    EXPECT_EQ(ES.VOCp[499], Untouched);
    EXPECT_EQ(Buffer(500, 100), Ramp(100));
    EXPECT_EQ(ES.VOCp[600], Untouched);
}

// A file larger than the room after p fills the buffer up to its end and
// not a byte further (the buffer is allocated to the byte), and says it was
// cut; a raw file loads one byte less than the room.
TEST_F(VocLoad, FileLargerThanTheRoomIsCutAtTheBufferEnd)
{
    // The room after Ferste is 1000 bytes, so each 2500-sample file must be cut.
    MakeEditBuffer(4000, 100);
    ES.Ferste = 3000;
    ES.ZoomNr = 1;
    for (bool header : {true, false}) {
        SCOPED_TRACE(header ? "VOC" : "raw");
        console.clear();
        ES.VOClast = 100;
        const Bytes samples = Ramp(2500, 11);
        WriteHostFile("BIG", header ? Voc({SilenceBlock(2), Type1(131, samples)}) : samples);
        TypeKeyAhead();
        // A cut load returns 1 and waits for a key; the key typed ahead ends the wait and stays
        // queued for the caller.
        ASSERT_EQ(VOCload("C:\\BIG"), 1);
        EXPECT_NE(console.find("Fehler: Datei größer als der Edit-Buffer, gekürzt !!"), std::string::npos) << console;
        EXPECT_TRUE(TakeWaitingKey());
        EXPECT_EQ(ES.ZoomNr, 1);
        // The VOC file fills the room to 4000 with its 2 silence bytes and 998 samples, while the
        // raw file stops one byte short, at 3999.
        EXPECT_EQ(ES.VOClast, header ? 4000u : 3999u);
        const uint32_t skip = header ? 2 : 0;
        // Traced: with the header the samples start at 3002 and 998 are compared; raw, they start
        // at 3000 and 999 are compared.
        EXPECT_EQ(Buffer(3000 + skip, 1000 - skip - (header ? 0 : 1)),
                  Bytes(samples.begin(), samples.begin() + 1000 - skip - (header ? 0 : 1)));
    }
}

TEST_F(VocLoad, SilenceAndConvertedSamplesAreCutAtTheBufferEndToo)
{
    MakeEditBuffer(1000, 100);
    ES.Ferste = 900;
    // Silence is cut at the buffer end like samples: 5000 bytes at 900 leave just the 100 bytes of
    // room filled with 127.
    WriteHostFile("Q.VOC", Voc({SilenceBlock(5000), Type1(131, Ramp(10))}));
    TypeKeyAhead();
    ASSERT_EQ(VOCload("C:\\Q.VOC"), 1);
    EXPECT_TRUE(TakeWaitingKey());
    EXPECT_EQ(Buffer(900, 100), Bytes(100, 127));
    Bytes data;
    for (int i = 0; i < 2000; ++i) AppendLe(data, 0x4000, 2);  // three quarters up: 192
    // 2000 mono 16-bit samples converted at 900 are cut to the same 100 bytes.
    WriteHostFile("P.VOC", Voc({Type9(22050, 16, 1, 4, data)}));
    TypeKeyAhead();
    ASSERT_EQ(VOCload("C:\\P.VOC"), 1);
    EXPECT_TRUE(TakeWaitingKey());
    EXPECT_EQ(Buffer(900, 100), Bytes(100, 192));
    // After both cut loads the used length stops at the buffer length, 1000.
    EXPECT_EQ(ES.VOClast, 1000u);
    EXPECT_NE(console.find("gekürzt"), std::string::npos);
}

// Samples that end exactly at the end of the buffer are not cut.
TEST_F(VocLoad, SamplesFillingTheRoomExactlyAreNotCut)
{
    MakeEditBuffer(1000, 100);
    ES.Ferste = 900;
    // The 40 bytes of silence and 60 samples make exactly the 100 bytes of room, so the load
    // returns 0 with no cut message.
    WriteHostFile("F.VOC", Voc({SilenceBlock(40), Type1(131, Ramp(60))}));
    ASSERT_EQ(VOCload("C:\\F.VOC"), 0);
    EXPECT_EQ(ES.VOClast, 1000u);
    EXPECT_EQ(Buffer(940, 60), Ramp(60));
    EXPECT_EQ(console.find("gekürzt"), std::string::npos);
}

TEST_F(VocLoad, UnknownBlockShowsTheMessageAndLeavesTheKey)
{
    // The block of type 10 stops the walk: the 40 samples before it stay loaded and the type 1
    // after it is never read.
    WriteHostFile("E.VOC", Voc({Type1(131, Ramp(40)), VocBlock(10, {1, 2, 3}), Type1(131, Ramp(9))}));
    TypeKeyAhead();
    EXPECT_EQ(VOCload("C:\\E.VOC"), 1);
    EXPECT_NE(console.find("Fehler im VOC-File oder unbekanntes Format !!"), std::string::npos) << console;
    EXPECT_NE(console.find("Taste oder Mausklick für weiter."), std::string::npos) << console;
    EXPECT_TRUE(TakeWaitingKey());       // the key is left for the main loop
    EXPECT_EQ(Buffer(0, 40), Ramp(40));  // what was loaded stays
    EXPECT_EQ(ES.VOCp[40], 127);
    EXPECT_EQ(ES.VOClast, 40u);
}

TEST_F(VocLoad, AClickEndsTheErrorWaitToo)
{
    // A mouse click also ends the wait for the error message, and no key is left queued.
    WriteHostFile("E.VOC", Voc({VocBlock(200, {})}));
    ClickSoon();
    EXPECT_EQ(VOCload("C:\\E.VOC"), 1);
    EXPECT_FALSE(KeyWaiting());
}

TEST_F(VocLoad, PackedSoundIsRefused)
{
    struct Case {
        const char* what;
        Bytes file;
    };
    // A packing value in either the type 8 or the type 1 block refuses the file with its own
    // message rather than the general format error.
    const Case cases[] = {
        {"type 8 packing", Voc({Type8(59731, 0, 1), Type1(0, Ramp(10))})},
        {"type 1 packing", Voc({Type1(131, Ramp(10), 2)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        console.clear();
        WriteHostFile("P.VOC", c.file);
        TypeKeyAhead();
        EXPECT_EQ(VOCload("C:\\P.VOC"), 1);
        EXPECT_NE(console.find("Fehler: VOC-File gepackt (nicht 8-bit) !!"), std::string::npos) << console;
        EXPECT_TRUE(TakeWaitingKey());
    }
}

TEST_F(VocLoad, MalformedBlocksAreRefused)
{
    const Bytes cases[] = {
        Voc({Type8(59731, 2), Type1(0, Ramp(10))}),  // mode neither mono nor stereo
        Voc({VocBlock(1, {131})}),                   // no room for the packing byte
        Voc({VocBlock(8, {1, 2})}),                  // type 8 too short
        Voc({Type9(8000, 4, 1, 2, Ramp(10))}),       // ADPCM in a type 9 block
        Voc({Type9(8000, 8, 3, 0, Ramp(12))}),       // three channels
    };
    for (const Bytes& file : cases) {
        console.clear();
        WriteHostFile("M.VOC", file);
        TypeKeyAhead();
        EXPECT_EQ(VOCload("C:\\M.VOC"), 1);
        EXPECT_NE(console.find("Fehler im VOC-File oder unbekanntes Format !!"), std::string::npos);
        EXPECT_TRUE(TakeWaitingKey());
    }
}

TEST_F(VocLoad, RatesStayWithinTheEditorsRange)
{
    struct Case {
        Bytes file;
        uint32_t rate;
        uint8_t stereo;
    };
    // The resulting rates are kept within 2000 to 100000 Hz: 166,666 Hz becomes 100000 and 1953 Hz
    // or 500 Hz becomes 2000, while 3906 Hz and 96000 Hz pass unchanged.
    const Case cases[] = {
        {Voc({Type1(250, Ramp(4))}), 100000, 0},  // 166,666 Hz
        {Voc({Type1(0, Ramp(4))}), 3906, 0},
        {Voc({Type8(0, 1), Type1(0, Ramp(4))}), 2000, 1},        // 1953 Hz
        {Voc({Type8(65532, 0), Type1(0, Ramp(4))}), 100000, 0},  // no finite rate
        {Voc({Type8(65535, 1), Type1(0, Ramp(4))}), 100000, 1},
        {Voc({Type8(62972, 0), Type1(0, Ramp(4))}), 100000, 0},
        {Voc({Type9(500, 8, 1, 0, Ramp(4))}), 2000, 0},
        {Voc({Type9(96000, 8, 2, 0, Ramp(4))}), 96000, 1},
    };
    for (const Case& c : cases) {
        WriteHostFile("R.VOC", c.file);
        ASSERT_EQ(VOCload("C:\\R.VOC"), 0);
        EXPECT_EQ(ES.PlaySpeed, c.rate);
        EXPECT_EQ(ES.Stereo, c.stereo);
    }
}

TEST_F(VocLoad, Type9EightBitStereoIsCopied)
{
    const Bytes samples = Ramp(600);
    WriteHostFile("N.VOC", Voc({Type9(44100, 8, 2, 0, samples)}));
    ASSERT_EQ(VOCload("C:\\N.VOC"), 0);
    EXPECT_EQ(ES.Stereo, 1);
    EXPECT_EQ(ES.PlaySpeed, 44100u);
    EXPECT_EQ(Buffer(0, 600), samples);
    EXPECT_EQ(ES.VOClast, 600u);
}

// 16-bit samples become 8-bit with rounding, also in a continuation block;
// the used length follows the samples loaded.
TEST_F(VocLoad, Type9SixteenBitIsConvertedWithRounding)
{
    // Each value v becomes (v + 32768 + 128) >> 8, capped at 255: -32641 gives 255 >> 8 = 0,
    // -32640 gives 1, -128 gives 128, and 32640 gives 256, capped to 255.
    const Bytes data = Le16({-32768, -32641, -32640, -129, -128, 0, 127, 128, 32639, 32640, 32767});
    const Bytes expected{0, 0, 1, 127, 128, 128, 128, 129, 255, 255, 255};
    // The type 2 continuation after a 16-bit type 9 is converted too: 256 gives 33152 >> 8 = 129.
    WriteHostFile("W.VOC", Voc({Type9(22050, 16, 1, 4, data), VocBlock(2, Le16({-32768, 256}))}));
    ASSERT_EQ(VOCload("C:\\W.VOC"), 0);
    EXPECT_EQ(Buffer(0, 11), expected);
    EXPECT_EQ(Buffer(11, 2), (Bytes{0, 129}));
    EXPECT_EQ(ES.VOClast, 13u);
    // The 127 fill starts right after the 13 converted samples.
    EXPECT_EQ(ES.VOCp[13], 127);
    EXPECT_EQ(ES.PlaySpeed, 22050u);
}

TEST_F(VocLoad, Type9LengthEightBytesShortIsTolerated)
{
    Bytes data;
    for (int i = 0; i < 300; ++i) AppendLe(data, static_cast<uint16_t>(i * 200 - 30000), 2);
    Bytes file = Voc({Type9(44100, 16, 2, 4, data)});
    // Bytes 27 and 28 are the low bytes of the first block's length; it is set to the 12 parameter
    // bytes plus the 600 data bytes, less 8, and the load must still take all 300 samples.
    const uint32_t length = 12 + 600 - 8;  // the known writer's length
    file[27] = length & 0xFF;
    file[28] = (length >> 8) & 0xFF;
    WriteHostFile("X.VOC", file);
    ASSERT_EQ(VOCload("C:\\X.VOC"), 0);
    EXPECT_EQ(ES.VOClast, 300u);
    EXPECT_EQ(ES.Stereo, 1);
    // For the last sample: 299 * 200 - 30000 = 29800, plus 32896 is 62696, and 62696 >> 8 = 244.
    EXPECT_EQ(ES.VOCp[299], (299 * 200 - 30000 + 32768 + 128) >> 8);
}

}  // namespace
