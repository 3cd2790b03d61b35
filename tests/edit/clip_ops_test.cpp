// Cut, copy, paste, insert and mix on the edit state of a headless machine:
// the counts they leave, the refusals, and that a refused insert shows
// nothing at all.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "edit/buffer_ops.h"
#include "machine/frame.h"
#include "state/fill.h"
#include "tests/ui/view_fixture.h"
#include "ui/view.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A 64000-byte sound of a ramp (i mod 251) filling the edit buffer, shown
// whole, and a clip buffer of clipCapacity bytes of 50. Both buffers are the
// edit state's, which frees them.
class ClipOps : public view_test::ViewFixture {
protected:
    void Sound(uint32_t clipCapacity)
    {
        ResetEditState();
        ES.VOCp = static_cast<uint8_t*>(std::malloc(64000));
        for (uint32_t i = 0; i < 64000; ++i) ES.VOCp[i] = static_cast<uint8_t>(i % 251);
        ES.BUFp = static_cast<uint8_t*>(std::malloc(clipCapacity));
        std::memset(ES.BUFp, 50, clipCapacity);
        ES.VOClength = ES.VOClast = 64000;
        ES.BUFlength = clipCapacity;
        ES.Zoom[1][0] = 64000;
        RedrawView(Panel::Keep);
    }
    void Mark(uint32_t start, uint32_t end)
    {
        ES.Auss0 = start;
        ES.Auss1 = end;
    }
    Bytes Edit(uint32_t from, uint32_t to) const { return Bytes(ES.VOCp + from, ES.VOCp + to); }
    Bytes Clip(uint32_t from, uint32_t to) const { return Bytes(ES.BUFp + from, ES.BUFp + to); }
    Bytes Ramp(uint32_t from, uint32_t to) const
    {
        Bytes out;
        for (uint32_t i = from; i < to; ++i) out.push_back(static_cast<uint8_t>(i % 251));
        return out;
    }
    // The rightmost pixel of text row `row` in the error colour, -1 if none.
    int RightmostRed(int row) const
    {
        int rightmost = -1;
        for (int y = row * 16; y < row * 16 + 16; ++y)
            for (int x = 0; x < 640; ++x)
                if (Pixel(x, y) == 12) rightmost = std::max(rightmost, x);
        return rightmost;
    }
    void ExpectRefused(CutMode mode);
    machine::Frame Screen()
    {
        machine::Frame frame;
        Pc().capture_frame(frame);
        return frame;
    }
};

TEST_F(ClipOps, PlainCutLeavesTheClipBuffer)
{
    Sound(2000);
    ES.BUFletzte = 7;
    Mark(1000, 2000);
    EXPECT_TRUE(Ausschneiden(CutMode::Cut));
    EXPECT_EQ(ES.BUFletzte, 7u);
    EXPECT_EQ(Clip(0, 2000), Bytes(2000, 50));
    EXPECT_EQ(ES.VOClast, 63000u);
    EXPECT_EQ(Edit(990, 1010), [&] {
        Bytes b = Ramp(990, 1000);
        const Bytes after = Ramp(2000, 2010);
        b.insert(b.end(), after.begin(), after.end());
        return b;
    }());
    EXPECT_EQ(Edit(63000, 64000), Bytes(1000, SilenceByte));
    EXPECT_EQ(ES.Auss0, 1000u) << "the marked area stays";
    EXPECT_EQ(ES.Auss1, 2000u);
}

TEST_F(ClipOps, APlainCutLongerThanTheClipRemovesTheArea)
{
    Sound(500);
    ES.BUFletzte = 7;
    Mark(1000, 2000);
    EXPECT_TRUE(Ausschneiden(CutMode::Cut));
    EXPECT_EQ(ES.BUFletzte, 7u);
    EXPECT_EQ(Clip(0, 500), Bytes(500, 50));
    EXPECT_EQ(ES.VOClast, 63000u);
}

// A cut to buffer or copy of 1000 bytes into a clip buffer of 999.
void ClipOps::ExpectRefused(CutMode mode)
{
    Sound(999);
    ES.BUFletzte = 7;
    Mark(1000, 2000);
    int messageEnd = -1, hintEnd = -1;
    script->look([&] {
        messageEnd = RightmostRed(6);
        hintEnd = RightmostRed(7);
    });
    script->add(320, 240, 0, 2);
    script->add(320, 240, 1, 3);  // the click that ends the error's wait, made after it shows
    script->add(320, 240, 0);
    EXPECT_FALSE(Ausschneiden(mode));
    // "Fehler: Bereich größer als der Clip-Buffer !!" is 45 cells wide,
    // "Taste oder Mausklick für weiter." 32.
    EXPECT_GE(messageEnd, 44 * 8);
    EXPECT_LT(messageEnd, 45 * 8);
    EXPECT_GE(hintEnd, 31 * 8);
    EXPECT_LT(hintEnd, 32 * 8);
    EXPECT_EQ(RightmostRed(6), -1) << "the view is drawn again over the message";
    EXPECT_EQ(ES.VOClast, 64000u);
    EXPECT_EQ(ES.BUFletzte, 7u);
    EXPECT_EQ(Edit(0, 64000), Ramp(0, 64000));
    EXPECT_EQ(Clip(0, 999), Bytes(999, 50));
}

TEST_F(ClipOps, CutToBufferLongerThanTheClipIsRefusedWithTheErrorLine) { ExpectRefused(CutMode::CutToBuffer); }
TEST_F(ClipOps, CopyLongerThanTheClipIsRefusedWithTheErrorLine) { ExpectRefused(CutMode::CopyToBuffer); }

TEST_F(ClipOps, CopyFillsTheClipAndLeavesTheSound)
{
    Sound(1000);
    Mark(1000, 2000);
    EXPECT_TRUE(Ausschneiden(CutMode::CopyToBuffer));
    EXPECT_EQ(ES.BUFletzte, 1000u);
    EXPECT_EQ(Clip(0, 1000), Ramp(1000, 2000));
    EXPECT_EQ(ES.VOClast, 64000u);
    EXPECT_EQ(Edit(0, 64000), Ramp(0, 64000));
}

// An area reaching past the edit buffer (zooming in near its end widens the
// area that far) is taken up to the buffer's end.
TEST_F(ClipOps, AnAreaPastTheBufferIsCopiedUpToItsEnd)
{
    Sound(2000);
    Mark(63500, 64600);
    EXPECT_TRUE(Ausschneiden(CutMode::CopyToBuffer));
    EXPECT_EQ(ES.BUFletzte, 500u);
    EXPECT_EQ(Clip(0, 500), Ramp(63500, 64000));
}

TEST_F(ClipOps, InsertRefusedAtExactlyTheRoomBehindTheAreaShowsNothing)
{
    Sound(1000);
    ES.VOClast = 60000;
    Mark(500, 63000);
    ES.BUFletzte = 1000;  // = VOClength - Auss1
    const machine::Frame before = Screen();
    for (InsertMode mode : {InsertMode::Insert, InsertMode::Mix}) {
        Einsetzen(mode);
        EXPECT_EQ(ES.VOClast, 60000u);
        EXPECT_EQ(Edit(0, 64000), Ramp(0, 64000));
        EXPECT_EQ(Screen().planes, before.planes) << "no status box, no redraw";
    }
    ES.BUFletzte = 999;
    Einsetzen(InsertMode::Insert);
    EXPECT_EQ(ES.VOClast, 60999u) << "one byte less fits";
    EXPECT_EQ(Edit(500, 1499), Bytes(999, 50));
}

TEST_F(ClipOps, PasteAtTheBufferEndIsShortenedThere)
{
    Sound(1000);
    ES.VOClast = 63500;
    ES.BUFletzte = 1000;
    Mark(63200, 63300);
    Ersetzen();
    EXPECT_EQ(ES.VOClast, 64000u);
    EXPECT_EQ(Edit(63200, 64000), Bytes(800, 50));
    EXPECT_EQ(Edit(63100, 63200), Ramp(63100, 63200));
}

}  // namespace
