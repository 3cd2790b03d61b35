// Which options the setup and sound-device dialogs show selected for a
// given edit state.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "state/edit_state.h"
#include "ui/setup_dialogs.h"

namespace {

// A highlight given as column, row and width in cells. The defaulted == lets EXPECT_EQ compare
// whole vectors of them.
struct Cell {
    int col, row, cells;
    bool operator==(const Cell&) const = default;
};

// Collects the highlights whose row and column fall within the inclusive ranges, then sorts them
// by row only. Every expectation in this file has at most one cell per row, so the order is fixed.
std::vector<Cell> Rows(const Highlights& h, int first_row, int last_row, int col_from, int col_to)
{
    std::vector<Cell> cells;
    for (uint8_t i = 0; i < h.count; ++i) {
        const Highlight& x = h.items[i];
        if (x.row >= first_row && x.row <= last_row && x.col >= col_from && x.col <= col_to)
            cells.push_back({x.col, x.row, x.cells});
    }
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.row < b.row; });
    return cells;
}

class SetupHighlightsTest : public ::testing::Test {
protected:
    // Resets the shared edit state so that values set by one test cannot reach the next.
    void TearDown() override { ResetEditState(); }
};

// 0x11 has bits 1 and 2 clear and gives row 1. 0x13 sets bit 1 and gives row 2. 0x17 sets both and
// gives row 3. 0x15 sets bit 2 alone, and no source row is shown.
TEST_F(SetupHighlightsTest, InputSourceRowFollowsBitsOneAndTwo)
{
    struct {
        uint32_t adc;
        std::vector<Cell> source;
    } cases[] = {
        {0x11, {{35, 1, 14}}},
        {0x13, {{35, 2, 14}}},
        {0x17, {{35, 3, 14}}},
        {0x15, {}},
    };
    for (const auto& c : cases) {
        ES.ADC = c.adc;
        // The ADC value is printed with any failure so the failing case can be found.
        EXPECT_EQ(Rows(SetupHighlights(), 1, 3, 35, 35), c.source) << c.adc;
    }
}

TEST_F(SetupHighlightsTest, FiltersAndSwitchesShowTheirState)
{
    ES.ADC = 0x08;   // high band, input filter on
    ES.ADC1 = 0x20;  // output filter off
    ES.Stereo = 1;
    ES.DispScope = 0;
    ES.Sek = 0;
    const Highlights h = SetupHighlights();
    // Column 35 holds the filter rows 5, 8 and 11. Columns 52-79 hold the switches on rows 1, 3
    // and 11.
    EXPECT_EQ(Rows(h, 5, 11, 35, 35), (std::vector<Cell>{{35, 5, 14}, {35, 8, 5}, {35, 11, 5}}));
    EXPECT_EQ(Rows(h, 1, 1, 52, 79), (std::vector<Cell>{{62, 1, 4}}));
    EXPECT_EQ(Rows(h, 3, 3, 52, 79), (std::vector<Cell>{{66, 3, 5}}));
    EXPECT_EQ(Rows(h, 11, 11, 52, 79), (std::vector<Cell>{{67, 11, 6}}));
    ES.Sek = 1;
    // Setting Sek moves only the row 11 highlight, from column 67 to column 61.
    EXPECT_EQ(Rows(SetupHighlights(), 11, 11, 52, 79), (std::vector<Cell>{{61, 11, 6}}));
}

TEST_F(SetupHighlightsTest, SoundDialogShowsDevicesAndTransfers)
{
    ES.INsound = 1;
    ES.OUTsound = 4;
    ES.InpDMA = 0;
    ES.OutDMA = 1;
    const Highlights h = SoundHighlights();
    // Device rows are 19 cells wide: input on row 2, output on row 11. Transfer choices appear at
    // column 22, row 3, and at column 28, row 9.
    EXPECT_EQ(Rows(h, 1, 11, 35, 35), (std::vector<Cell>{{35, 2, 19}, {35, 11, 19}}));
    EXPECT_EQ(Rows(h, 1, 11, 22, 28), (std::vector<Cell>{{22, 3, 5}, {28, 9, 5}}));
}

}  // namespace
