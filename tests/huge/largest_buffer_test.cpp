// The largest edit buffer, 4,294,967,295 bytes, through the real executable
// as a user works it: start, view, zoom and scroll; record a few seconds
// into its end; cut, insert and echo there; save a range of more than 2 GB
// and the whole sound (more than 4 GB - 64 KB) with and without a header,
// and load them again. Needs about 5 GB of memory and 12 GB in /tmp; the
// default test run leaves it out (label huge, tools/run-huge-tests.sh).
#include <fstream>

#include "effects/echo.h"
#include "tests/e2e/file_dialog_steps.h"
#include "tests/e2e/record_fixture.h"

namespace e2e {
namespace {

constexpr uint32_t Largest = UINT32_MAX;
constexpr uint32_t LevelZeroColumn = Largest / 640;  // bytes a column of the whole buffer
constexpr uint32_t Rate = 10000;                     // bytes a second of the recording

// The panel's places.
const std::string ZoomInButton = "click 288 285\n";
const std::string ScrollRightButton = "click 480 285\n";
const std::string ScrollLeftButton = "click 205 285\n";
const std::string RecordToTheEnd = "click 200 427 right\n";
const std::string ClickOk = "click 320 180\n";

class LargestBuffer : public RecordRun {
protected:
    void SetUp() override
    {
        RecordRun::SetUp();
        // The card records at exactly 10000 bytes a second; the clip buffer holds a zoomed column.
        write("SONDAX.INI",
              "EditSize=4294967295\nBufferSize=100000\nDrive=c:\nINSoundCard=SoundBlasterPro\n"
              "OUTSoundCard=SoundBlasterPro\nSB-DMAChannel=1\nSampleRate=10000\nRec-Filter=off\n"
              "InputTransfer=DMA\nOutputTransfer=CPU\n");
        write_wav("in.wav", ramp_samples(Rate, 20), Rate, 1);
    }

    static uint32_t Field(const Dump& d, const std::string& name)
    {
        return static_cast<uint32_t>(std::stoul(d.at(name)));
    }
    // A zoom level's "start,end" as its two offsets.
    static std::pair<uint32_t, uint32_t> Level(const Dump& d, int level)
    {
        const std::string v = d.at("Zoom[" + std::to_string(level) + "]");
        const size_t comma = v.find(',');
        return {static_cast<uint32_t>(std::stoul(v.substr(0, comma))),
                static_cast<uint32_t>(std::stoul(v.substr(comma + 1)))};
    }

    uint64_t size_of(const std::string& name) const { return std::filesystem::file_size(folder / name); }
    // count bytes of a file from offset on.
    std::vector<uint8_t> part(const std::string& name, uint64_t offset, size_t count) const
    {
        std::ifstream file(folder / name, std::ios::binary);
        file.seekg(static_cast<std::streamoff>(offset));
        std::vector<uint8_t> bytes(count);
        file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
        bytes.resize(static_cast<size_t>(file.gcount()));
        return bytes;
    }
    // Every byte of [offset, offset + count) of a file is value.
    bool all(const std::string& name, uint64_t offset, uint64_t count, uint8_t value) const
    {
        std::ifstream file(folder / name, std::ios::binary);
        file.seekg(static_cast<std::streamoff>(offset));
        std::vector<char> chunk(1 << 20);
        while (count > 0) {
            const auto n = static_cast<std::streamsize>(std::min<uint64_t>(count, chunk.size()));
            if (!file.read(chunk.data(), n)) return false;
            for (std::streamsize i = 0; i < n; ++i)
                if (static_cast<uint8_t>(chunk[i]) != value) return false;
            count -= static_cast<uint64_t>(n);
        }
        return true;
    }
    void remove(const std::string& name) const { std::filesystem::remove(folder / name); }
};

TEST_F(LargestBuffer, ViewZoomAndScrollStayWithinTheBuffer)
{
    const Outcome o = run_script("dump start.txt\n" + ClickAt(639, 100) + ZoomInButton + "dump zoom.txt\n"
                                 + ScrollRightButton + ScrollRightButton + "dump right.txt\n" + ScrollLeftButton
                                 + "dump left.txt\nkey X\nkey ctrl+x\n" + ScrollRightButton + "dump full.txt\n");
    ASSERT_EQ(o.code, 0) << o.err;
    // A scroll step is a twentieth of the view's width modulo 65536; at the
    // end of the buffer the view keeps twenty of them.
    constexpr uint32_t ZoomStep = (LevelZeroColumn / 20) & 0xFFFF;  // 7864
    constexpr uint32_t FullStep = (Largest / 20) & 0xFFFF;          // 52428
    EXPECT_EQ(Level(dump("start.txt"), 0), std::make_pair(0u, Largest));
    EXPECT_EQ(Level(dump("zoom.txt"), 1), std::make_pair(639 * LevelZeroColumn, 640 * LevelZeroColumn));
    EXPECT_EQ(Level(dump("right.txt"), 1), std::make_pair(Largest - 20 * ZoomStep, Largest));
    EXPECT_EQ(Level(dump("left.txt"), 1), std::make_pair(Largest - 21 * ZoomStep, Largest - ZoomStep));
    EXPECT_EQ(Level(dump("full.txt"), 0), std::make_pair(Largest - 20 * FullStep, Largest));
}

TEST_F(LargestBuffer, RecordCutInsertEchoSaveAndLoadAtTheEnd)
{
    // Column 637 of the zoomed view: 32,196 bytes before the end, 3.2 s.
    constexpr uint32_t ViewStart = 639 * LevelZeroColumn;
    constexpr uint32_t ZoomColumn = (640 * LevelZeroColumn - ViewStart) / 640;
    constexpr uint32_t Mark = ViewStart + 637 * ZoomColumn;
    constexpr uint32_t Recorded = Largest - Mark;
    const std::string start = ClickAt(639, 100) + ZoomInButton + ClickAt(637, 100);
    const Outcome o = run_script(start + RecordToTheEnd + "dump rec.txt\n" + SaveNewSteps("REC.SND", false)
                                     + "key shift+F6\ndump cut.txt\nkey F7\ndump ins.txt\n" + "key 1\n"
                                     + ConfirmRange(RangeChoice::Area) + ClickOk + "dump echo.txt\n"
                                     + SaveNewSteps("ALL.SND", false) + SaveNewSteps("ALL.VOC", true),
                                 "--audio-in in.wav");
    ASSERT_EQ(o.code, 0) << o.err;

    const Dump rec = dump("rec.txt");
    EXPECT_EQ(Field(rec, "Auss0"), Mark);
    EXPECT_EQ(Field(rec, "Auss1"), Mark + ZoomColumn);
    EXPECT_EQ(Field(rec, "VOClast"), Largest) << "recorded up to the last byte";
    ASSERT_EQ(size_of("REC.SND"), Largest);
    const std::vector<uint8_t> tail = part("REC.SND", Mark, Recorded);
    ASSERT_EQ(tail.size(), Recorded);
    EXPECT_TRUE(ramp(tail, 0, Recorded)) << "the input, one byte a card period";
    EXPECT_TRUE(all("REC.SND", 0, 1 << 20, 127)) << "nothing recorded at the start";
    EXPECT_TRUE(all("REC.SND", Mark - (1 << 20), 1 << 20, 127));

    EXPECT_EQ(Field(dump("cut.txt"), "VOClast"), Largest - ZoomColumn);
    EXPECT_EQ(Field(dump("cut.txt"), "BUFletzte"), ZoomColumn);
    EXPECT_EQ(Field(dump("ins.txt"), "VOClast"), Largest);

    // The same echo on the tail alone: the cut and the insert left it as recorded.
    std::vector<uint8_t> expected = tail;
    uint32_t used = Recorded;
    effect::Sound sound{expected.data(), Recorded, used};
    ASSERT_TRUE(effect::Echo(sound, 0, ZoomColumn, {300, 1, 0, Rate}));
    ASSERT_NE(expected, tail);
    EXPECT_EQ(Field(dump("echo.txt"), "VOClast"), Largest);
    ASSERT_EQ(size_of("ALL.SND"), Largest);
    EXPECT_EQ(part("ALL.SND", Mark, Recorded), expected);
    EXPECT_TRUE(all("ALL.SND", 0, 1 << 20, 127));
    remove("REC.SND");
    remove("ALL.SND");

    // The VOC file: a sound block, continuation blocks of 2^24 - 1 bytes, the terminator.
    constexpr uint64_t BlockSamples = 0xFFFFFF;
    const uint64_t blocks = (uint64_t{Largest} + 2 + BlockSamples - 1) / BlockSamples;
    ASSERT_EQ(size_of("ALL.VOC"), 26 + 4 * blocks + 2 + Largest + 1);
    const Outcome back = run_script(LoadSteps(folder, "ALL.VOC") + "dump voc.txt\n" + SaveNewSteps("BACK.SND", false),
                                    "--audio-in in.wav");
    ASSERT_EQ(back.code, 0) << back.err;
    const Dump voc = dump("voc.txt");
    EXPECT_EQ(Field(voc, "VOClast"), Largest) << "the file's samples fill the buffer exactly";
    EXPECT_EQ(Field(voc, "PlaySpeed"), Rate);
    ASSERT_EQ(size_of("BACK.SND"), Largest);
    EXPECT_EQ(part("BACK.SND", Mark, Recorded), expected);
    EXPECT_TRUE(all("BACK.SND", uint64_t{1} << 31, 1 << 20, 127));
}

TEST_F(LargestBuffer, RangeOfMoreThanTwoGigabytesSavesAndLoads)
{
    // Columns 100 to 500 of the whole buffer: 2,684,354,400 bytes.
    constexpr uint32_t First = 100 * LevelZeroColumn, End = 500 * LevelZeroColumn;
    const Outcome o = run_script("move 100 100\ndown left\nmove 500 100\nup left\ndump area.txt\n"
                                 + SaveNewSteps("AREA.SND", false, RangeChoice::Area));
    ASSERT_EQ(o.code, 0) << o.err;
    const Dump area = dump("area.txt");
    ASSERT_EQ(Field(area, "Auss0"), First);
    ASSERT_EQ(Field(area, "Auss1"), End);
    ASSERT_EQ(size_of("AREA.SND"), End - First);
    EXPECT_TRUE(all("AREA.SND", End - First - (1 << 20), 1 << 20, 127));
    const Outcome back = run_script(LoadSteps(folder, "AREA.SND") + "dump load.txt\n");
    ASSERT_EQ(back.code, 0) << back.err;
    const Dump load = dump("load.txt");
    EXPECT_EQ(Field(load, "VOClast"), End - First);
    EXPECT_EQ(Level(load, 0).second, End - First);
}

}  // namespace
}  // namespace e2e
