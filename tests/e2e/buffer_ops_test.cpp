// The buffer operations through the real executable, headless: a known
// sound is recorded from a WAV file, areas are marked by dragging in the
// view, the operations run from their keys and from the Tools menu, and the
// buffer, clip and state dumps are compared byte for byte with what each
// operation must give.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/record_fixture.h"
#include "tests/e2e/screen_text.h"

namespace e2e {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t EditBytes = 64000;  // 100 bytes a column in the full view

class BufferOps : public RecordRun {
protected:
    void SetUp() override
    {
        RecordRun::SetUp();
        write("SONDAX.INI",
              "EditSize=64000\nBufferSize=20000\nDrive=c:\nINSoundCard=SoundBlasterPro\n"
              "OUTSoundCard=SoundBlasterPro\nSB-DMAChannel=1\nSampleRate=10000\nRec-Filter=off\n"
              "InputTransfer=DMA\nOutputTransfer=CPU\n");
    }

    // Records the WAV of these samples into the whole edit buffer, then runs
    // the steps.
    Outcome RunOn(const Bytes& samples, const std::string& steps, const std::string& args = "")
    {
        write_wav("in.wav", samples, 10000, 1);
        return run_script("key shift+Tab\n" + steps, "--audio-in in.wav " + args);
    }

    Bytes Buffer(const std::string& name) const { return bytes(name); }
    uint32_t Field(const std::string& dumpName, const std::string& field) const
    {
        return number(dump(dumpName), field);
    }
};

// Drags the marked area from column x0 to column x1.
std::string Mark(int x0, int x1)
{
    return "move " + std::to_string(x0) + " 100\ndown left\nmove " + std::to_string(x1) + " 100\nup left\n";
}

// Opens the Tools menu from its panel button and clicks one of its rows.
std::string ToolsRow(int row) { return "click 500 330\nclick 150 " + std::to_string(row * 16 + 8) + "\n"; }

// Zooms in to [10000, 10700): one byte a column from 10000 on.
const std::string ByteColumns = Mark(100, 107) + "key y\n";

// OK in the scope dialog, with the choice it opens with (Area).
const std::string ScopeOk = "click 320 180\n";

Bytes RampSound() { return ramp_samples(10000, 60); }

// What the operations must give, on the dumped bytes [0, VOClast).
Bytes Cut(const Bytes& b, uint32_t a0, uint32_t a1)
{
    const uint32_t last = static_cast<uint32_t>(b.size()), e = std::min(a1, last);
    const auto m = static_cast<int32_t>(e - a0);
    if (m <= 2 || static_cast<uint32_t>(m) >= last) return b;
    Bytes out(b.begin(), b.begin() + a0);
    out.insert(out.end(), b.begin() + e, b.end());
    return out;
}

Bytes Insert(const Bytes& b, uint32_t at, const Bytes& clip, uint32_t capacity)
{
    Bytes out(b.begin(), b.begin() + std::min<size_t>(at, b.size()));
    out.insert(out.end(), clip.begin(), clip.end());
    if (at < b.size()) out.insert(out.end(), b.begin() + at, b.end());
    out.resize(std::min<size_t>(out.size(), capacity));
    return out;
}

Bytes Section(const Bytes& b, uint32_t from, uint32_t to) { return Bytes(b.begin() + from, b.begin() + to); }

TEST_F(BufferOps, CutRemovesThreeBytesButNotTwoAndLeavesTheClip)
{
    const Outcome o = RunOn(RampSound(),
                            ByteColumns + Mark(100, 103)
                                + "dump a3.txt\ndump-buffer before.bin\nkey F6\ndump c3.txt\n"
                                  "dump-buffer cut3.bin\n"
                                + Mark(200, 202) + "dump a2.txt\nkey F6\ndump c2.txt\ndump-buffer cut2.bin\n");
    ASSERT_EQ(o.code, 0) << o.err;
    const uint32_t a0 = Field("a3.txt", "Auss0"), a1 = Field("a3.txt", "Auss1");
    ASSERT_EQ(a1 - a0, 3u);
    ASSERT_EQ(Field("a2.txt", "Auss1") - Field("a2.txt", "Auss0"), 2u);
    const Bytes before = Buffer("before.bin");
    ASSERT_EQ(before.size(), EditBytes);
    EXPECT_EQ(Field("c3.txt", "VOClast"), EditBytes - 3);
    EXPECT_EQ(Field("c3.txt", "BUFletzte"), Field("a3.txt", "BUFletzte"));
    EXPECT_EQ(Buffer("cut3.bin"), Cut(before, a0, a1));
    EXPECT_EQ(Field("c2.txt", "VOClast"), EditBytes - 3);
    EXPECT_EQ(Field("c2.txt", "BUFletzte"), Field("a3.txt", "BUFletzte"));
    EXPECT_EQ(Buffer("cut2.bin"), Buffer("cut3.bin")) << "two bytes stay";
    EXPECT_EQ(Field("c3.txt", "Auss0"), a0) << "the marked area stays";
}

// Cut to buffer fills the clip; a plain cut of another area then leaves
// the clip buffer as it was: Play Buffer plays and F8 pastes the bytes of the
// cut to buffer.
TEST_F(BufferOps, PlainCutLeavesTheClipOfTheCutToBuffer)
{
    const Outcome o = RunOn(RampSound(),
                            Mark(100, 120)
                                + "dump a1.txt\ndump-buffer before.bin\nkey shift+F6\n"
                                  "dump c1.txt\ndump-clip clip1.bin\ndump-buffer after1.bin\n"
                                + Mark(300, 310) + "dump a2.txt\nkey F6\n"
                                + "dump c2.txt\ndump-clip clip2.bin\ndump-buffer after2.bin\n" + Mark(400, 401)
                                + "dump a3.txt\nkey F8\ndump-buffer after3.bin\n" + "key Backspace\n",
                            "--audio-trace trace.txt");
    ASSERT_EQ(o.code, 0) << o.err;
    const uint32_t a0 = Field("a1.txt", "Auss0"), a1 = Field("a1.txt", "Auss1");
    ASSERT_EQ(a1 - a0, 2000u);
    const Bytes before = Buffer("before.bin");
    const Bytes clip1 = Buffer("clip1.bin");
    EXPECT_EQ(clip1, Section(before, a0, a1));
    EXPECT_EQ(Buffer("after1.bin"), Cut(before, a0, a1));
    const uint32_t b0 = Field("a2.txt", "Auss0"), b1 = Field("a2.txt", "Auss1");
    ASSERT_EQ(b1 - b0, 1000u);
    EXPECT_EQ(Field("c2.txt", "BUFletzte"), Field("c1.txt", "BUFletzte"));
    EXPECT_EQ(Buffer("clip2.bin"), clip1) << "the clip buffer stays as the cut to buffer left it";
    EXPECT_EQ(Buffer("after2.bin"), Cut(Buffer("after1.bin"), b0, b1));
    Bytes pasted = Buffer("after2.bin");
    const uint32_t at = Field("a3.txt", "Auss0");
    ASSERT_LE(at + clip1.size(), pasted.size());
    std::copy(clip1.begin(), clip1.end(), pasted.begin() + at);
    EXPECT_EQ(Buffer("after3.bin"), pasted);
    Bytes played;
    for (const TraceLine& line : trace("trace.txt")) played.push_back(static_cast<uint8_t>(line.value));
    EXPECT_EQ(played, clip1);
}

// A sound of 30480 bytes recorded into [10000, 30000) of a silent buffer.
TEST_F(BufferOps, CutPastTheSoundRemovesUpToItsEnd)
{
    write_wav("in.wav", RampSound(), 10000, 1);
    const Outcome o
        = run_script(Mark(100, 300) + "key Tab\n" + Mark(290, 400)
                         + "dump a.txt\ndump-buffer before.bin\nkey F6\ndump c.txt\ndump-buffer after.bin\n",
                     "--audio-in in.wav");
    ASSERT_EQ(o.code, 0) << o.err;
    const uint32_t a0 = Field("a.txt", "Auss0"), a1 = Field("a.txt", "Auss1"), last = Field("a.txt", "VOClast");
    ASSERT_LT(a0, last);
    ASSERT_GT(a1, last);
    EXPECT_EQ(Field("c.txt", "VOClast"), a0);
    EXPECT_EQ(Field("c.txt", "BUFletzte"), Field("a.txt", "BUFletzte")) << "the clip buffer stays";
    EXPECT_EQ(Buffer("after.bin"), Section(Buffer("before.bin"), 0, a0));
}

// The clip holds 4000 bytes; an area ending at 60000 leaves 4000 bytes of
// room, which is not enough.
TEST_F(BufferOps, InsertNeedsMoreRoomThanTheClipBehindTheArea)
{
    const Outcome o = RunOn(RampSound(),
                            Mark(100, 140) + "dump a1.txt\n" + ToolsRow(3) + "dump-clip clip.bin\n" + Mark(200, 600)
                                + "dump a2.txt\ndump-buffer before.bin\nscreenshot before.png\nkey F7\n"
                                + "key shift+F7\ndump c2.txt\ndump-buffer same.bin\nscreenshot same.png\n"
                                + Mark(200, 599) + "dump a3.txt\nkey F7\ndump c3.txt\ndump-buffer after.bin\n");
    ASSERT_EQ(o.code, 0) << o.err;
    const Bytes clip = Buffer("clip.bin");
    ASSERT_EQ(clip.size(), 4000u);
    ASSERT_EQ(Field("a2.txt", "Auss1"), EditBytes - 4000);
    const Bytes before = Buffer("before.bin");
    EXPECT_EQ(Buffer("same.bin"), before);
    EXPECT_EQ(Field("c2.txt", "VOClast"), EditBytes);
    int w = 0, h = 0;
    const std::vector<uint32_t> shown = screenshot("before.png", w, h);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(screenshot("same.png", w, h), shown) << "nothing is shown or redrawn";
    const uint32_t at = Field("a3.txt", "Auss0");
    ASSERT_EQ(Field("a3.txt", "Auss1"), EditBytes - 4100);
    EXPECT_EQ(Buffer("after.bin"), Insert(before, at, clip, EditBytes));
}

// Blocks of 12800 samples of 127, 128, 255 and 0 after the recording's
// 1280 bytes of lead-in; a piece of each is copied and mixed into the same
// block further on.
TEST_F(BufferOps, MixGivesTheMeanOfFourTimesEachLessThirtyOneHeldToTheByteRange)
{
    Bytes samples;
    for (uint8_t v : {127, 128, 255, 0}) samples.insert(samples.end(), 12800, v);
    samples.resize(100000, 127);
    std::string steps;
    for (int block = 0; block < 4; ++block) {
        const int x = 30 + 128 * block;
        steps += Mark(x, x + 20) + ToolsRow(3) + Mark(x + 40, x + 80) + "key shift+F7\n";
    }
    const Outcome o = RunOn(samples, steps + "dump c.txt\ndump-buffer after.bin\n");
    ASSERT_EQ(o.code, 0) << o.err;
    const Bytes after = Buffer("after.bin");
    ASSERT_EQ(after.size(), EditBytes);
    const uint8_t mixed[] = {138, 139, 255, 0};
    for (int block = 0; block < 4; ++block) {
        SCOPED_TRACE(block);
        const uint32_t at = (30 + 128 * block + 40) * 100;
        EXPECT_EQ(Section(after, at, at + 2000), Bytes(2000, mixed[block]));
        EXPECT_EQ(after[at + 2000], samples[at + 2000 - 1280]) << "the clip's length, not the area's";
    }
    EXPECT_EQ(Field("c.txt", "VOClast"), EditBytes);
}

TEST_F(BufferOps, EraseSilencesAllButTheLastFourToSevenBytes)
{
    const Outcome o = RunOn(RampSound(),
                            ByteColumns + "dump-buffer before.bin\n" + Mark(100, 200) + "dump a1.txt\nkey l\n" + ScopeOk
                                + Mark(300, 311) + "dump a2.txt\nkey L\n" + ScopeOk + Mark(400, 410) + "dump a3.txt\n"
                                + ToolsRow(13) + ScopeOk + "dump-buffer after.bin\n");
    ASSERT_EQ(o.code, 0) << o.err;
    Bytes expected = Buffer("before.bin");
    const std::pair<const char*, uint32_t> areas[] = {{"a1.txt", 96}, {"a2.txt", 4}, {"a3.txt", 0}};
    for (auto [name, silenced] : areas) {
        const uint32_t a0 = Field(name, "Auss0");
        std::fill(expected.begin() + a0, expected.begin() + a0 + silenced, 127);
    }
    ASSERT_EQ(Field("a1.txt", "Auss1") - Field("a1.txt", "Auss0"), 100u);
    ASSERT_EQ(Field("a2.txt", "Auss1") - Field("a2.txt", "Auss0"), 11u);
    ASSERT_EQ(Field("a3.txt", "Auss1") - Field("a3.txt", "Auss0"), 10u);
    EXPECT_EQ(Buffer("after.bin"), expected);
}

// Swap Area from the Tools menu: Esc at "select destination" changes
// nothing; a click or any other key takes the column under the pointer.
TEST_F(BufferOps, SwapTakesTheColumnUnderThePointerAndEscLeavesTheSound)
{
    const Outcome o
        = RunOn(RampSound(),
                Mark(100, 120) + "dump a.txt\ndump-buffer before.bin\n" + ToolsRow(7) + "key Esc\ndump-buffer esc.bin\n"
                    + ToolsRow(7) + "click 300 100\n" + "dump-buffer click.bin\n" + ToolsRow(7)
                    + "move 500 100\nkey q\n" + "dump d.txt\ndump-buffer key.bin\n");
    ASSERT_EQ(o.code, 0) << o.err;
    const uint32_t a0 = Field("a.txt", "Auss0"), n = Field("a.txt", "Auss1") - a0;
    const Bytes before = Buffer("before.bin");
    EXPECT_EQ(Buffer("esc.bin"), before);
    Bytes swapped = before;
    std::swap_ranges(swapped.begin() + a0, swapped.begin() + a0 + n, swapped.begin() + 30000);
    EXPECT_EQ(Buffer("click.bin"), swapped);
    std::swap_ranges(swapped.begin() + a0, swapped.begin() + a0 + n, swapped.begin() + 50000);
    EXPECT_EQ(Buffer("key.bin"), swapped);
    EXPECT_EQ(Field("d.txt", "VOClast"), EditBytes);
    EXPECT_EQ(Field("d.txt", "Auss0"), a0);
}

// The destination is taken before the area is cut out, so a column after
// the area receives the block the area's length further on.
TEST_F(BufferOps, MoveLandsTheAreasLengthFurtherOnAfterTheArea)
{
    const Outcome o = RunOn(RampSound(),
                            Mark(100, 120) + "dump a.txt\ndump-buffer before.bin\n" + ToolsRow(9)
                                + "click 300 100\ndump d.txt\ndump-buffer after.bin\ndump-clip clip.bin\n"
                                  "screenshot after.png\n");
    ASSERT_EQ(o.code, 0) << o.err;
    const uint32_t a0 = Field("a.txt", "Auss0"), a1 = Field("a.txt", "Auss1");
    const Bytes before = Buffer("before.bin");
    const Bytes area = Section(before, a0, a1);
    EXPECT_EQ(Buffer("after.bin"), Insert(Cut(before, a0, a1), 30000, area, EditBytes));
    EXPECT_EQ(Section(Buffer("after.bin"), 30000, 32000), Section(before, a0, a1));
    EXPECT_EQ(Buffer("clip.bin"), area);
    EXPECT_EQ(Field("d.txt", "VOClast"), EditBytes);
    EXPECT_EQ(Field("d.txt", "Auss0"), a0) << "the area is restored";
    EXPECT_EQ(Field("d.txt", "Auss1"), a1);
    // The panel and the red mark show that area too.
    int width = 0, height = 0;
    const std::vector<uint32_t> shown = screenshot("after.png", width, height);
    const auto value = [&shown](int row) { return ScreenText(shown, 46, row, 11, 0xFFFFFF); };
    const auto field = [](uint32_t n) { return (std::to_string(n) + std::string(11, ' ')).substr(0, 11); };
    EXPECT_EQ(value(25), field(a0));
    EXPECT_EQ(value(26), field(a1));
    EXPECT_EQ(value(27), field(a1 - a0));
    const auto red_rows = [&shown](int x) {
        int n = 0;
        for (int y = 0; y < 255; ++y) n += shown[static_cast<size_t>(y) * 640 + x] == 0xAA0000;
        return n;
    };
    EXPECT_GT(red_rows(110), 100);
    EXPECT_EQ(red_rows(300), 0);
}

// In stereo, from an odd start: the second byte of each pair changes place
// with the first byte of the next.
TEST_F(BufferOps, ChannelSwapFromAnOddStartCrossesThePairs)
{
    const Outcome o = RunOn(RampSound(),
                            ByteColumns + Mark(101, 111) + "key s\ndump a.txt\n" + "dump-buffer before.bin\n"
                                + ToolsRow(8) + ScopeOk + "dump-buffer after.bin\n");
    ASSERT_EQ(o.code, 0) << o.err;
    const uint32_t a0 = Field("a.txt", "Auss0"), a1 = Field("a.txt", "Auss1");
    ASSERT_EQ(a0 % 2, 1u);
    Bytes expected = Buffer("before.bin");
    for (uint32_t i = a0; i < a1; i += 2) std::swap(expected[i], expected[i + 1]);
    EXPECT_EQ(Buffer("after.bin"), expected);
}

TEST_F(BufferOps, PasteOverwritesFromTheAreasStartUpToTheBuffersEnd)
{
    const Outcome o = RunOn(RampSound(),
                            Mark(100, 110) + ToolsRow(2) + "dump-clip clip.bin\ndump-buffer cut.bin\n" + Mark(300, 301)
                                + ToolsRow(4) + Mark(400, 600) + "key F8\n" + Mark(635, 636)
                                + "key shift+F8\ndump c.txt\ndump-buffer after.bin\n");
    ASSERT_EQ(o.code, 0) << o.err;
    const Bytes clip = Buffer("clip.bin");
    ASSERT_EQ(clip.size(), 1000u);
    Bytes expected = Buffer("cut.bin");
    ASSERT_EQ(expected.size(), EditBytes - 1000);
    for (uint32_t at : {30000u, 40000u}) std::copy(clip.begin(), clip.end(), expected.begin() + at);
    // The cut left silence behind the sound; the paste at 63500 is shortened
    // at the buffer's end and makes the sound reach it.
    expected.insert(expected.end(), 500, 127);
    expected.insert(expected.end(), clip.begin(), clip.begin() + 500);
    EXPECT_EQ(Field("c.txt", "VOClast"), EditBytes);
    EXPECT_EQ(Buffer("after.bin"), expected);
}

}  // namespace
}  // namespace e2e
