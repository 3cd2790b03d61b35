// Swap, move, channel swap and erase on a headless machine: the destination
// the user clicks or keys at "select destination", Esc there, a move that
// cannot copy its area, and the scope dialog's Cancel.
#include <algorithm>
#include <numeric>

#include "edit/buffer_ops.h"
#include "tests/edit/dialog_fixture.h"

namespace edit_test {
namespace {

using Bytes = std::vector<uint8_t>;

// 100000 bytes of a ramp (i mod 251), 156 bytes a view column; the marked
// area is [1000, 5000); a clip buffer of 8000 bytes.
class PlaceOps : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        for (uint32_t i = 0; i < ES.VOClength; ++i) ES.VOCp[i] = static_cast<uint8_t>(i % 251);
        ES.BUFp = static_cast<uint8_t*>(std::malloc(8000));
        ES.BUFlength = 8000;
        before_ = Sound();
    }
    Bytes Sound() const { return Bytes(ES.VOCp, ES.VOCp + ES.VOClength); }
    static constexpr uint32_t ColumnBytes = 100000 / 640;

    Bytes before_;
};

TEST_F(PlaceOps, EscAtSelectDestinationChangesNothingAndLeavesTheBox)
{
    std::string shown;
    Look([&] { shown = Text(52, 14, 18); });
    Esc(300, 100);
    Done();
    SwapArea();
    EXPECT_EQ(shown, "select destination");
    EXPECT_EQ(Sound(), before_);
    EXPECT_EQ(Text(52, 14, 18), "select destination") << "no redraw after Esc";
    EXPECT_EQ(Range(), Free);
}

TEST_F(PlaceOps, AClickOrAnyOtherKeySwapsAtThePointersColumn)
{
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "key" : "click");
        Fresh();
        if (key) Type(300, 200, 'q');
        else Click(300, 200);
        Done();
        Bytes expected = Sound();
        std::swap_ranges(expected.begin() + 1000, expected.begin() + 5000, expected.begin() + 300 * ColumnBytes);
        SwapArea();
        EXPECT_EQ(Sound(), expected);
        EXPECT_EQ(ES.VOClast, 100000u);
        EXPECT_NE(Text(52, 14, 18), "select destination") << "the view is drawn again";
        EXPECT_TRUE(PointerShown());
    }
}

TEST_F(PlaceOps, MoveAfterTheAreaLandsItsLengthFurtherOn)
{
    Click(300, 200);
    Done();
    MoveArea();
    // The area goes in at offset d of the shortened sound, before the byte
    // that lay at d + 4000.
    const uint32_t d = 300 * ColumnBytes;
    Bytes expected(before_.begin(), before_.begin() + 1000);
    expected.insert(expected.end(), before_.begin() + 5000, before_.begin() + d + 4000);
    expected.insert(expected.end(), before_.begin() + 1000, before_.begin() + 5000);
    expected.insert(expected.end(), before_.begin() + d + 4000, before_.end());
    EXPECT_EQ(Sound(), expected);
    EXPECT_EQ(ES.VOClast, 100000u);
    EXPECT_EQ(Bytes(ES.BUFp, ES.BUFp + 4000), Bytes(before_.begin() + 1000, before_.begin() + 5000));
    EXPECT_EQ(ES.BUFletzte, 4000u);
    EXPECT_EQ(ES.Auss0, 1000u);
    EXPECT_EQ(ES.Auss1, 5000u);
    EXPECT_TRUE(PointerShown());
}

TEST_F(PlaceOps, MoveOfAnAreaLongerThanTheClipChangesNothing)
{
    ES.Auss1 = 9001;
    ES.BUFletzte = 5;
    Click(300, 200);
    script->add(300, 200, 0, 10);  // let go: the error shows
    Click(300, 200);               // a new click ends its wait
    Done();
    MoveArea();
    EXPECT_EQ(Sound(), before_);
    EXPECT_EQ(ES.BUFletzte, 5u);
    EXPECT_EQ(ES.VOClast, 100000u);
}

TEST_F(PlaceOps, CancelledScopeDialogsChangeNothing)
{
    Esc();
    Done();
    SwapChannels();
    Fresh();
    Esc();
    Done();
    Loeschen(1000, 5000);
    EXPECT_EQ(Sound(), before_);
}

// OK at once keeps the Area choice.
TEST_F(PlaceOps, ChannelSwapAndEraseWorkOnTheChosenRange)
{
    ES.Auss0 = 1001;
    ES.Auss1 = 1011;
    Click(320, 180);
    Done();
    SwapChannels();
    Bytes expected = before_;
    for (uint32_t i = 1001; i < 1011; i += 2) std::swap(expected[i], expected[i + 1]);
    EXPECT_EQ(Sound(), expected);
    EXPECT_TRUE(PointerShown());
    ES.Auss1 = 1012;
    Fresh();
    Click(320, 180);
    Done();
    Loeschen(0, 0);
    std::fill(expected.begin() + 1001, expected.begin() + 1005, 127);  // 11 bytes: 4 silenced
    EXPECT_EQ(Sound(), expected);
    EXPECT_TRUE(PointerShown());
}

}  // namespace
}  // namespace edit_test
