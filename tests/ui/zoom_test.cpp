// The zoom stack, scrolling and the stored marks.
#include "tests/ui/view_fixture.h"

#include "ui/view.h"

namespace view_test {
namespace {

using ZoomTest = ViewFixture;

// At level 0 the view covers the whole buffer, 100000 bytes.
constexpr uint32_t Buffer = 100000;

// These read the bounds of the current zoom level.
uint32_t Start() { return ES.Zoom[0][ES.ZoomNr]; }
uint32_t End() { return ES.Zoom[1][ES.ZoomNr]; }

TEST_F(ZoomTest, NarrowAreaIsWidenedBeforeItBecomesALevel)
{
    UseBuffer(Buffer);
    ES.Auss0 = 1000;
    ES.Auss1 = 1100;
    // An area narrower than 641 bytes a channel is widened to 642 from its start, and the mark's
    // end moves with it. Here 1000 + 642 = 1642; in stereo the width is 2 × 642 = 1284.
    ZoomIn();
    EXPECT_EQ(ES.ZoomNr, 1);
    EXPECT_EQ(Start(), 1000u);
    EXPECT_EQ(End(), 1642u);
    EXPECT_EQ(ES.Auss1, 1642u);

    ES.Stereo = 1;
    ES.Auss0 = 2000;
    ES.Auss1 = 2000 + 1281;  // one byte short of two channels' 641
    ZoomIn();
    EXPECT_EQ(End(), 2000u + 1284);

    ES.Auss1 = 2000 + 1282;  // wide enough: kept
    ZoomIn();
    EXPECT_EQ(End(), 2000u + 1282);
}

TEST_F(ZoomTest, MarksBeyondAHundredMillionAreTakenAsGarbage)
{
    UseBuffer(Buffer);
    ES.Auss0 = 100000001;
    ES.Auss1 = 100002000;
    // A garbage mark makes the new level cover 0..640.
    ZoomIn();
    EXPECT_EQ(Start(), 0u);
    EXPECT_EQ(End(), 640u);
}

TEST_F(ZoomTest, StackStopsAtFiftyAndAtZero)
{
    UseBuffer(Buffer);
    // Zooming out at level 0 does nothing. The level count stops at 50, so a third zoom-in pushes
    // no level with start 7.
    ZoomOut();
    EXPECT_EQ(ES.ZoomNr, 0);
    EXPECT_EQ(End(), Buffer);
    ES.Auss0 = 0;
    ES.Auss1 = 5000;
    ES.ZoomNr = 48;
    ZoomIn();
    ZoomIn();
    EXPECT_EQ(ES.ZoomNr, 50);
    ES.Auss0 = 7;
    ZoomIn();
    EXPECT_EQ(ES.ZoomNr, 50);
    EXPECT_EQ(Start(), 0u);
}

TEST_F(ZoomTest, ScrollingMovesTheLevelInPlaceAndZoomOutForgetsIt)
{
    UseBuffer(Buffer);
    ES.Auss0 = 10000;
    ES.Auss1 = 30000;
    ZoomIn();
    // The scroll step is the width over 20: (30000 - 10000) / 20 = 1000. Scrolling changes the
    // level in place, so zooming out goes straight back to level 0.
    ScrollRight();
    EXPECT_EQ(Start(), 11000u);
    EXPECT_EQ(End(), 31000u);
    ScrollLeft();
    ScrollLeft();
    EXPECT_EQ(Start(), 9000u);
    ZoomOut();
    EXPECT_EQ(Start(), 0u);
    EXPECT_EQ(End(), Buffer);
}

struct ScrollCase {
    const char* name;
    uint32_t buffer, start, end;
    bool right;
    uint32_t new_start, new_end;
};

TEST_F(ZoomTest, ScrollingStopsAtBothEnds)
{
    // The 16-bit case: 1400000 / 20 = 70000, which is kept as 70000 - 65536 = 4464.
    const ScrollCase cases[] = {
        // d = 1005 / 20 = 50: the view shrinks to d * 20
        {"left at 0", Buffer, 0, 1005, false, 0, 1000},
        {"left past 0", Buffer, 30, 1035, false, 0, 1000},
        {"right past the end", Buffer, 99000, 100000, true, 99000, 100000},
        {"right, step kept to 16 bits", 3000000, 0, 1400000, true, 4464, 1404464},
        {"right, view wider than the buffer", 500, 0, 1000, true, 0, 500},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseBuffer(c.buffer);
        ES.Zoom[0][0] = c.start;
        ES.Zoom[1][0] = c.end;
        if (c.right) ScrollRight();
        else ScrollLeft();
        EXPECT_EQ(Start(), c.new_start);
        EXPECT_EQ(End(), c.new_end);
        // Each case starts again from a fresh level 0.
        ResetEditState();
    }
}

TEST_F(ZoomTest, StoredMarkIsKeptSilentlyAndRecalledWithARedraw)
{
    UseBuffer(Buffer);
    ES.Auss0 = 500;
    ES.Auss1 = 900;
    // Mode 2 stores the current marks in slot 4 without drawing. Mode 1 loads them back and
    // redraws.
    SetAuss(4, 2);
    EXPECT_EQ(ES.Auss[4][0], 500u);
    EXPECT_EQ(ES.Auss[4][1], 900u);
    EXPECT_EQ(Pixel(0, 128), 0);  // nothing drawn

    ES.Auss0 = 10;
    ES.Auss1 = 100;
    SetAuss(4, 1);
    EXPECT_EQ(ES.Auss0, 500u);
    EXPECT_EQ(ES.Auss1, 900u);
    // Over the 100000-byte view, each column steps 100000 / 640 = 156 bytes (truncated), so column
    // 3 is 468 and column 4 is 624.
    EXPECT_EQ(Pixel(3, 10), 0);  // column 3 shows offset 468
    EXPECT_EQ(Pixel(4, 10), 4);  // column 4 shows offset 624: marked
    EXPECT_EQ(Pixel(0, 128), Trace);

    SetAuss(4, 7);  // no such button: nothing
    SetAuss(4, 3);  // playing is the panel's: the area stays
    EXPECT_EQ(ES.Auss0, 500u);
}

}  // namespace
}  // namespace view_test
