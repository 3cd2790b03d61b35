// Saving ranges of the edit buffer as Creative Voice Files and raw files.
#include <csignal>

#include <sys/resource.h>

#include "files/voc.h"
#include "tests/files/files_fixture.h"

namespace {

using VocSave = FilesTest;

// Puts samples into the edit buffer at offset `at`.
void Put(const Bytes& samples, uint32_t at = 0) { std::memcpy(ES.VOCp + at, samples.data(), samples.size()); }

// Loads a saved file back at offset 0.
void LoadBack(const char* name)
{
    // The load goes to offset 0 whatever Ferste a test left, so saved files compare from the
    // buffer start.
    ES.Ferste = 0;
    ASSERT_EQ(VOCload(name), 0);
}

TEST_F(VocSave, WritesEveryByteOfTheRangeWithItsBlockLength)
{
    const Bytes samples = Ramp(10000);
    Put(samples, 100);
    ES.Stereo = 0;
    // The end of the range is exclusive: 100 to 10100 saves 10000 bytes.
    ASSERT_EQ(VOCsave("C:\\M.VOC", 100, 10100, 8000), 0);
    const Bytes file = ReadHostFile("M.VOC");
    // The 26-byte file header, a 4-byte block header, 2 parameter bytes, the samples and a 0
    // terminator byte.
    ASSERT_EQ(file.size(), 26u + 4 + 2 + 10000 + 1);
    Bytes expected = VocHeader();
    Append(expected, {0x01, 0x12, 0x27, 0x00, 0x83, 0x00});  // length 10002, time constant 131
    Append(expected, samples);
    expected.push_back(0x00);
    EXPECT_EQ(file, expected);
    LoadBack("C:\\M.VOC");
    EXPECT_EQ(Buffer(0, 10000), samples);  // the last two bytes are there too
    EXPECT_EQ(ES.PlaySpeed, 8000u);
}

TEST_F(VocSave, ExtendedBlockForStereoAndForMonoAbove13000Hz)
{
    struct Case {
        uint32_t rate;
        uint8_t stereo;
        Bytes blocks;  // what follows the file header
        uint32_t reloaded_rate;
    };
    // Mono at 13000 Hz gets a type 1 block alone; mono above it and stereo at any rate get a type
    // 8 before the type 1, and the reloaded rate may differ slightly from the rate saved, as 22050
    // becomes 22051.
    const Case cases[] = {
        {13000, 0, {0x01, 0x0C, 0x00, 0x00, 180, 0x00}, 13157},
        {22050, 0, {0x08, 0x04, 0x00, 0x00, 0xA3, 0xD2, 0x00, 0x00, 0x01, 0x0C, 0x00, 0x00, 211, 0x00}, 22051},
        {22050, 1, {0x08, 0x04, 0x00, 0x00, 0x50, 0xE9, 0x00, 0x01, 0x01, 0x0C, 0x00, 0x00, 211, 0x00}, 22053},
        {8000, 1, {0x08, 0x04, 0x00, 0x00, 0x7C, 0xC1, 0x00, 0x01, 0x01, 0x0C, 0x00, 0x00, 0x83, 0x00}, 8000},
        {44100, 0, {0x08, 0x04, 0x00, 0x00, 0x50, 0xE9, 0x00, 0x00, 0x01, 0x0C, 0x00, 0x00, 234, 0x00}, 44107},
    };
    Put(Ramp(10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        ES.Stereo = c.stereo;
        ASSERT_EQ(VOCsave("C:\\E.VOC", 0, 10, c.rate), 0);
        const Bytes file = ReadHostFile("E.VOC");
        ASSERT_EQ(file.size(), 26 + c.blocks.size() + 10 + 1);
        EXPECT_EQ(Bytes(file.begin() + 26, file.begin() + 26 + c.blocks.size()), c.blocks);
        LoadBack("C:\\E.VOC");
        EXPECT_EQ(ES.PlaySpeed, c.reloaded_rate);
        EXPECT_EQ(ES.Stereo, c.stereo);
        EXPECT_EQ(Buffer(0, 10), Ramp(10));
    }
}

// Below 3922 Hz no type 1 or type 8 time constant holds the rate: a
// version 1.20 file with a type 9 block keeps it exactly.
TEST_F(VocSave, SlowRatesGoIntoABlock9)
{
    Put(Ramp(20));
    // 3921 is the highest rate that still needs the type 9 block.
    for (uint32_t rate : {2000u, 3000u, 3921u}) {
        for (uint8_t stereo : {0, 1}) {
            ES.Stereo = stereo;
            ASSERT_EQ(VOCsave("C:\\L.VOC", 0, 20, rate), 0);
            const Bytes file = ReadHostFile("L.VOC");
            Bytes expected = VocHeader(0x0114);
            // Block length 32 is 12 parameter bytes plus the 20 samples; the parameters are the
            // 4-byte rate, 8 bits, the channel count and six zero bytes.
            Append(expected, {0x09, 32, 0, 0});
            AppendLe(expected, rate, 4);
            Append(expected, {8, static_cast<uint8_t>(stereo + 1), 0, 0, 0, 0, 0, 0});
            Append(expected, Ramp(20));
            expected.push_back(0);
            EXPECT_EQ(file, expected);
            // PlaySpeed is changed before the reload, so the check shows the reload set it from
            // the file.
            ES.PlaySpeed = 12345;
            LoadBack("C:\\L.VOC");
            EXPECT_EQ(ES.PlaySpeed, rate);
            EXPECT_EQ(ES.Stereo, stereo);
            EXPECT_EQ(Buffer(0, 20), Ramp(20));
        }
    }
}

TEST_F(VocSave, RawFileHoldsExactlyTheRangeAndLoadsBackUnchanged)
{
    const Bytes samples = Ramp(3000, 3);
    Put(samples, 50);
    ES.SaveHeader = 0;
    ES.PlaySpeed = 9000;
    // The rate argument is not stored in a raw file; neither the save nor the reload changes
    // PlaySpeed from 9000.
    ASSERT_EQ(VOCsave("C:\\R.V8", 50, 3050, 44100), 0);
    EXPECT_EQ(ReadHostFile("R.V8"), samples);
    // Zeroing the buffer makes sure the reloaded bytes come from the file.
    std::memset(ES.VOCp, 0, ES.VOClength);
    LoadBack("C:\\R.V8");
    EXPECT_EQ(Buffer(0, 3000), samples);
    EXPECT_EQ(ES.VOClast, 3000u);
    EXPECT_EQ(ES.PlaySpeed, 9000u);
}

// A range longer than one block can say goes on in continuation blocks.
TEST_F(VocSave, LongRangeIsSplitIntoContinuationBlocks)
{
    constexpr uint32_t MaxType1 = 16777213;  // 0xFFFFFF less the two parameter bytes
    constexpr uint32_t Count = MaxType1 + 1000;
    MakeEditBuffer(Count + 64);
    for (uint32_t i = 0; i < Count; ++i) ES.VOCp[i] = static_cast<uint8_t>(i * 31 + (i >> 16));
    const Bytes original(ES.VOCp, ES.VOCp + Count);
    ASSERT_EQ(VOCsave("C:\\LONG.VOC", 0, Count, 8000), 0);
    const Bytes file = ReadHostFile("LONG.VOC");
    // One full type 1 block of 6 header and parameter bytes and MaxType1 samples, then a 4-byte
    // continuation header, the remaining 1000 samples and the terminator.
    ASSERT_EQ(file.size(), 26u + 6 + MaxType1 + 4 + 1000 + 1);
    EXPECT_EQ(Bytes(file.begin() + 26, file.begin() + 32), (Bytes{0x01, 0xFF, 0xFF, 0xFF, 0x83, 0x00}));
    const size_t continuation = 32 + MaxType1;
    // A type 2 block whose 3-byte length is 1000 carries the rest.
    EXPECT_EQ(Bytes(file.begin() + continuation, file.begin() + continuation + 4), (Bytes{0x02, 0xE8, 0x03, 0x00}));
    std::memset(ES.VOCp, 0, Count);
    LoadBack("C:\\LONG.VOC");
    EXPECT_TRUE(std::equal(original.begin(), original.end(), ES.VOCp));
}

TEST_F(VocSave, ExistingFileIsReplaced)
{
    WriteHostFile("OLD.VOC", Bytes(5000, 1));
    Put(Ramp(100));
    ES.SaveHeader = 0;
    ASSERT_EQ(VOCsave("C:\\OLD.VOC", 0, 100, 8000), 0);
    EXPECT_EQ(ReadHostFile("OLD.VOC"), Ramp(100));
    // Replacing the file leaves no temporary file behind in the directory.
    EXPECT_FALSE(std::filesystem::exists(HostPath("SONDAX$$.TMP")));
}

TEST_F(VocSave, FileThatCannotBeCreatedIsReported)
{
    TypeKeyAhead();
    // A directory that does not exist makes the save return -1, where loads report errors with 1.
    EXPECT_EQ(VOCsave("C:\\NODIR\\X.VOC", 0, 100, 8000), -1);
    EXPECT_NE(console.find("Fehler: Datei kann nicht gespeichert werden !!"), std::string::npos) << console;
    EXPECT_NE(console.find("Taste oder Mausklick für weiter."), std::string::npos);
    EXPECT_TRUE(TakeWaitingKey());
}

// A write that fails part-way (here: the file size limit of the process,
// as a full disk would) keeps the old file and leaves no temporary file.
TEST_F(VocSave, FailedWriteKeepsTheOldFile)
{
    const Bytes old = Ramp(300, 5);
    WriteHostFile("KEEP.VOC", old);
    Put(Ramp(90000));
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // SIGXFSZ is ignored so that passing the size limit makes the write fail instead of ending the
    // process.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // The 20000-byte limit is far below the file for 90000 samples, so the write fails part-way.
    small.rlim_cur = 20000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    TypeKeyAhead();
    const int result = VOCsave("C:\\KEEP.VOC", 0, 90000, 22050);
    // The limit and handler are restored before any assertion, so a failing check cannot leave
    // them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(ReadHostFile("KEEP.VOC"), old);
    EXPECT_FALSE(std::filesystem::exists(HostPath("SONDAX$$.TMP")));
    EXPECT_NE(console.find("Fehler: Datei kann nicht gespeichert werden !!"), std::string::npos);
    EXPECT_TRUE(TakeWaitingKey());
}

}  // namespace
