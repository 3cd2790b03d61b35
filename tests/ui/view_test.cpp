// The waveform view as it lands on the emulated screen: bar and line mode,
// mono and stereo rows, the marked columns and the clamp at the buffer's end.
#include "tests/ui/view_fixture.h"

#include "ui/view.h"

namespace view_test {
namespace {

using ViewTest = ViewFixture;

constexpr uint32_t BarBuffer = 64000;  // 100 bytes a column: bar mode at 12000 Hz

struct BarCase {
    uint8_t value;
    int first, last;
};

TEST_F(ViewTest, MonoBarsGrowFromTheMiddle)
{
    const BarCase cases[]
        = {{127, 128, 128}, {128, 127, 128}, {0, 0, 253}, {255, 0, 255}, {126, 126, 127}, {200, 55, 200}};
    for (const BarCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.value));
        UseBuffer(BarBuffer, c.value);
        VOCdisp(0, BarBuffer, Panel::Keep);
        EXPECT_EQ(RowsOf(320, Trace), Span(c.first, c.last));
        ResetEditState();
    }
}

struct StereoCase {
    uint8_t left, right;
    std::vector<int> rows;
};

TEST_F(ViewTest, StereoBarsKeepToTheirBands)
{
    std::vector<int> left_and_r63 = Span(0, 125);
    left_and_r63.push_back(190);
    std::vector<int> both_full = Span(0, 253);
    const StereoCase cases[] = {
        {127, 127, {63, 190}},  // L = R = 63: one pixel each
        {126, 126, {63, 190}},
        {0, 255, both_full},  // L = 0: rows 0-125; R = 127: rows 126-253
        {0, 127, left_and_r63},
    };
    for (const StereoCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.right));
        UseBuffer(BarBuffer);
        ES.Stereo = 1;
        for (uint32_t i = 0; i < BarBuffer; i += 2) {
            ES.VOCp[i] = c.left;
            ES.VOCp[i + 1] = c.right;
        }
        VOCdisp(0, BarBuffer, Panel::Keep);
        EXPECT_EQ(RowsOf(320, Trace), c.rows);
        ResetEditState();
    }
}

TEST_F(ViewTest, LineModeJoinsTheFirstColumnFromRow64)
{
    UseBuffer(BarBuffer, 200);
    VOCdisp(0, 640, Panel::Keep);
    EXPECT_EQ(RowsOf(0, Trace), Span(64, 200));
    EXPECT_EQ(RowsOf(1, Trace), std::vector<int>{200});
    EXPECT_EQ(RowsOf(639, Trace), std::vector<int>{200});
}

TEST_F(ViewTest, StereoLinesStartAt63InBothBands)
{
    UseBuffer(BarBuffer, 127);
    ES.Stereo = 1;
    ES.VOCp[0] = 20;                // L = 10
    ES.VOCp[1] = 40;                // R = 20, drawn at 146
    VOCdisp(0, 1280, Panel::Keep);  // 1280 < PlaySpeed: line mode, two bytes a column
    std::vector<int> expected = Span(10, 63);
    for (int y = 146; y <= 189; ++y) expected.push_back(y);
    EXPECT_EQ(RowsOf(0, Trace), expected);
}

// Half a second of mono is the first length drawn in bars.
TEST_F(ViewTest, HalfASecondSwitchesFromLinesToBars)
{
    UseBuffer(BarBuffer, 127);
    VOCdisp(0, ES.PlaySpeed / 2, Panel::Keep);
    EXPECT_EQ(RowsOf(0, Trace), std::vector<int>{128});
    VOCdisp(0, ES.PlaySpeed / 2 - 1, Panel::Keep);
    EXPECT_EQ(RowsOf(0, Trace), Span(64, 127));
    ES.Stereo = 1;
    VOCdisp(0, ES.PlaySpeed, Panel::Keep);
    EXPECT_EQ(RowsOf(0, Trace), (std::vector<int>{63, 190}));
}

TEST_F(ViewTest, ColumnsOfTheMarkedAreaIncludingItsEndAreMarked)
{
    UseBuffer(BarBuffer, 127);
    ES.Auss0 = 250;
    ES.Auss1 = 500;  // columns 3, 4 and 5 (offsets 300, 400, 500)
    VOCdisp(0, BarBuffer, Panel::Keep);
    EXPECT_EQ(Pixel(2, 10), 0);
    EXPECT_EQ(Pixel(3, 10), 4);
    EXPECT_EQ(Pixel(5, 10), 4);
    EXPECT_EQ(Pixel(5, 254), 4);
    EXPECT_EQ(Pixel(5, 255), 0);      // the marking stops above the last row
    EXPECT_EQ(Pixel(5, 128), Trace);  // the trace stays colour 10 in marked columns
    EXPECT_EQ(Pixel(6, 10), 0);
}

// A run of columns across whole bytes: every column of it, rows 0-254 only.
TEST_F(ViewTest, MarkedRunAcrossWholeBytes)
{
    UseBuffer(BarBuffer, 127);
    ES.Auss0 = 450;   // column 5 (offset 500)
    ES.Auss1 = 2700;  // column 27
    VOCdisp(0, BarBuffer, Panel::Keep);
    for (int x = 0; x < 640; ++x) {
        const bool marked = x >= 5 && x <= 27;
        for (int y : {0, 100, 254}) EXPECT_EQ(Pixel(x, y), marked ? 4 : 0) << x << "," << y;
        EXPECT_EQ(Pixel(x, 255), 0) << x;
        EXPECT_EQ(Pixel(x, 128), Trace) << x;
    }
}

TEST_F(ViewTest, RangeShorterThan640ShowsItsFirstSampleEverywhere)
{
    UseBuffer(BarBuffer, 200);
    ES.VOCp[1000] = 50;
    VOCdisp(1000, 1300, Panel::Keep);
    EXPECT_EQ(RowsOf(1, Trace), std::vector<int>{50});
    EXPECT_EQ(RowsOf(639, Trace), std::vector<int>{50});
}

// A level that reaches past the buffer is drawn up to the buffer's end only.
TEST_F(ViewTest, RangePastTheBufferIsClampedToIt)
{
    UseBuffer(BarBuffer, 127);
    ES.VOCp[BarBuffer - 10] = 30;
    VOCdisp(BarBuffer - 10, BarBuffer + 6000, Panel::Keep);  // 10 bytes left: step 0
    EXPECT_EQ(RowsOf(639, Trace), std::vector<int>{30});
    VOCdisp(BarBuffer + 100, BarBuffer + 200000, Panel::Keep);  // nothing left: silence
    EXPECT_EQ(RowsOf(639, Trace), std::vector<int>{127});
    EXPECT_EQ(ClampToBuffer(BarBuffer + 100, BarBuffer + 200000).start, BarBuffer);
}

TEST_F(ViewTest, PanelFlagRedrawsTheParameterBox)
{
    UseBuffer(BarBuffer);
    VOCdisp(0, BarBuffer, Panel::Keep);
    EXPECT_EQ(Pixel(300, 370), 0);
    VOCdisp(0, BarBuffer, Panel::Redraw);
    EXPECT_EQ(Pixel(300, 370), 3);  // inside the box, left of its text
}

// The waveform area is cleared first; the panel below it stays.
TEST_F(ViewTest, RedrawClearsOnlyTheWaveformArea)
{
    UseBuffer(BarBuffer, 0);
    Vline(100, 250, 20, 12);
    VOCdisp(0, BarBuffer, Panel::Keep);
    ES.Auss1 = 0;
    std::memset(ES.VOCp, 127, BarBuffer);
    VOCdisp(0, BarBuffer, Panel::Keep);
    EXPECT_EQ(RowsOf(100, Trace), std::vector<int>{128});
    EXPECT_EQ(Pixel(100, 252), 0);
    EXPECT_EQ(Pixel(100, 256), 12);
    EXPECT_EQ(Pc().vga().map_mask(), 0x0F);
}

}  // namespace
}  // namespace view_test
