// The view of an edit buffer of 4,294,967,295 bytes: zooming, scrolling,
// marking and the panel's numbers at offsets past 2^31 and near 2^32,
// where 32-bit arithmetic would wrap round or turn negative.
#include "tests/sparse_memory.h"
#include "tests/ui/view_fixture.h"

#include "ui/panel.h"
#include "ui/view.h"

namespace view_test {
namespace {

constexpr uint32_t Largest = UINT32_MAX;
constexpr uint32_t ColumnBytes = Largest / 640;  // 6,710,886 bytes a column at level 0

class LargeBufferTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        ASSERT_NE(memory_.data(), nullptr);
        UseMemory(memory_.data(), Largest);
    }
    void TearDown() override
    {
        ES.VOCp = nullptr;  // the memory is the test's own
        ViewFixture::TearDown();
    }
    static uint32_t Start() { return ES.Zoom[0][ES.ZoomNr]; }
    static uint32_t End() { return ES.Zoom[1][ES.ZoomNr]; }

private:
    SparseMemory memory_{Largest};
};

TEST_F(LargeBufferTest, ZoomKeepsMarksAnywhereInTheBuffer)
{
    ES.Auss0 = 4000000000;
    ES.Auss1 = 4000100000;
    ZoomIn();
    EXPECT_EQ(Start(), 4000000000u);
    EXPECT_EQ(End(), 4000100000u);

    // Widened at the very top: the level ends at the last offset.
    ES.Auss0 = Largest - 100;
    ES.Auss1 = Largest - 50;
    ZoomIn();
    EXPECT_EQ(ES.ZoomNr, 2);
    EXPECT_EQ(Start(), Largest - 100);
    EXPECT_EQ(End(), Largest);
    ZoomOut();
    EXPECT_EQ(Start(), 4000000000u);
}

struct LargeScrollCase {
    const char* name;
    uint32_t start, end;
    bool right;
    uint32_t new_start, new_end;
};

TEST_F(LargeBufferTest, ScrollingNeitherWrapsNorJumpsToTheStart)
{
    // d = 20000 / 20 = 1000
    const LargeScrollCase cases[] = {
        {"right at the end", Largest - 20000, Largest, true, Largest - 20000, Largest},
        {"right onto the end", Largest - 20500, Largest - 500, true, Largest - 20000, Largest},
        {"right past 2^31", 2147480000, 2147500000, true, 2147481000, 2147501000},
        {"left above 2^31", 3000000000, 3000020000, false, 2999999000, 3000019000},
        {"left from 2^31", 2147483648, 2147503648, false, 2147482648, 2147502648},
    };
    for (const LargeScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        ES.Zoom[0][0] = c.start;
        ES.Zoom[1][0] = c.end;
        if (c.right) ScrollRight();
        else ScrollLeft();
        EXPECT_EQ(Start(), c.new_start);
        EXPECT_EQ(End(), c.new_end);
    }
}

TEST_F(LargeBufferTest, PanelShowsOffsetsPast2To31Unsigned)
{
    ES.Auss0 = 3000000000;
    ES.Auss1 = Largest;
    PARAdisp();
    EXPECT_EQ(ScreenText(46, 25, 10), "3000000000");
    EXPECT_EQ(ScreenText(46, 26, 10), "4294967295");
    EXPECT_EQ(ScreenText(46, 27, 10), "1294967295");
}

TEST_F(LargeBufferTest, DraggingNearTheEndReadsOutAndTakesTheNearerEdge)
{
    RedrawView(Panel::Keep);
    std::string row26;
    script->add(600, 100, 1, 2);
    script->add(630, 100, 1, 2);
    script->look([&] { row26 = ScreenText(46, 26, 10); });
    script->add(630, 100, 0);
    Pc().mouse().move_to(600, 100);
    AendAusschnitt(600, 100, 1);
    EXPECT_EQ(ES.Auss0, 600 * ColumnBytes);
    EXPECT_EQ(ES.Auss1, 630 * ColumnBytes);
    EXPECT_EQ(row26, std::to_string(630 * ColumnBytes)) << "the moving end shown while held";

    // The middle of the area lies at column 615; Auss0 + Auss1 passes 2^32.
    script->add(605, 100, 2, 2);
    script->add(602, 100, 2, 2);
    script->add(602, 100, 0);
    Pc().mouse().move_to(605, 100);
    AendAusschnitt(605, 100, 2);
    EXPECT_EQ(ES.Auss0, 602 * ColumnBytes) << "left of the middle: the start moves";
    EXPECT_EQ(ES.Auss1, 630 * ColumnBytes);
}

}  // namespace
}  // namespace view_test
