// The byte work of the buffer operations on small arrays: what each moves,
// keeps and counts, and that nothing passes a buffer's capacity.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "edit/buffer_bytes.h"
#include "state/fill.h"
#include "tests/sparse_memory.h"

namespace {

// A buffer of `capacity` bytes holding 0, 1, 2, ... and `used` of them in use.
struct Bytes {
    Bytes(uint32_t capacity, uint32_t used_count, uint8_t first = 0)
        : data(capacity),
          used(used_count)
    {
        std::iota(data.begin(), data.end(), first);
    }
    SampleBuffer view() { return {data.data(), static_cast<uint32_t>(data.size()), used}; }
    std::vector<uint8_t> data;
    uint32_t used;
};

using ByteList = std::vector<uint8_t>;

// Bytes first, first + 1, ..., last.
ByteList Span(int first, int last)
{
    ByteList out;
    for (int v = first; v <= last; ++v) out.push_back(static_cast<uint8_t>(v));
    return out;
}

ByteList Join(std::initializer_list<ByteList> parts)
{
    ByteList out;
    for (const ByteList& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(CopyToClip, CopiesAndCountsOrRefusesWhenTheClipIsTooSmall)
{
    Bytes edit(20, 20), clip(5, 0, 100);
    SampleBuffer e = edit.view(), c = clip.view();
    EXPECT_TRUE(CopyToClip(e, 3, 4, c));
    EXPECT_EQ(clip.used, 4u);
    EXPECT_EQ(clip.data, Join({Span(3, 6), {104}}));
    EXPECT_TRUE(CopyToClip(e, 10, 5, c)) << "exactly the capacity";
    EXPECT_EQ(clip.data, Span(10, 14));
    EXPECT_FALSE(CopyToClip(e, 0, 6, c));
    EXPECT_EQ(clip.data, Span(10, 14)) << "a refused copy writes nothing";
    EXPECT_EQ(clip.used, 5u);
}

TEST(AreaLength, EndsAtTheCapacity)
{
    EXPECT_EQ(AreaLength(10, 20, 100), 10u);
    EXPECT_EQ(AreaLength(90, 120, 100), 10u);
    EXPECT_EQ(AreaLength(100, 120, 100), 0u);
    EXPECT_EQ(AreaLength(20, 10, 100), 0u);
}

// A sound of 20 bytes (0..19) in a buffer of 24; bytes 20..23 hold 20..23.
TEST(RemoveArea, ClosesUpTheAreaAndSilencesTheFreedEnd)
{
    struct Case {
        uint32_t start, end;
        uint32_t used;   // after
        ByteList bytes;  // all 24 bytes after
    };
    const ByteList untouched = Span(0, 23);
    const Case cases[] = {
        // 3 bytes: the whole rest of the buffer moves down, 3 bytes of silence at the new end
        {5, 8, 17, Join({Span(0, 4), Span(8, 19), {127, 127, 127}, {23}, Span(21, 23)})},
        {5, 7, 20, untouched},  // 2 bytes stay
        {5, 5, 20, untouched},
        {15, 22, 15, Join({Span(0, 14), ByteList(5, 127), Span(20, 23)})},
        {20, 22, 20, untouched},  // starts at the end of the sound
        {22, 23, 20, untouched},  // starts beyond it
        {0, 20, 20, untouched},   // the whole sound
        {0, 24, 20, untouched},
        {1, 20, 1, Join({{0}, ByteList(19, 127), {20, 21, 22, 23}})},
        {8, 4, 20, untouched},  // reversed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.start << ", " << c.end << ")");
        Bytes edit(24, 20);
        SampleBuffer e = edit.view();
        RemoveArea(e, c.start, c.end);
        EXPECT_EQ(edit.used, c.used);
        EXPECT_EQ(edit.data, c.bytes);
    }
}

// Areas of 2^31 bytes and more, in the largest buffer (its memory given
// only where touched): removed like any other, the whole sound still kept.
TEST(RemoveArea, TakesAreasOfTwoGigabytesAndMore)
{
    constexpr uint32_t Largest = UINT32_MAX;
    const SparseMemory sparse(Largest);
    uint8_t* memory = sparse.data();
    ASSERT_NE(memory, nullptr);
    uint32_t used = Largest;
    SampleBuffer e{memory, Largest, used};
    memory[Largest - 1] = 9;
    RemoveArea(e, 100, Largest - 50);  // 4,294,967,145 bytes
    EXPECT_EQ(used, 150u);
    EXPECT_EQ(memory[149], 9) << "the tail moved down";
    EXPECT_EQ(memory[150], SilenceByte);
    EXPECT_EQ(memory[Largest - 1], SilenceByte);

    // 2^31 + 500 bytes up to the end of the area at Largest - 1500.
    constexpr uint32_t Start = Largest - (1u << 31) - 2000;
    memory[Largest - 1200] = 7;
    used = Largest - 1000;
    RemoveArea(e, Start, Largest - 1500);
    EXPECT_EQ(used, Largest - 1000 - (1u << 31) - 500);
    EXPECT_EQ(memory[Start + 300], 7) << "the tail moved down";
    EXPECT_EQ(memory[Largest - 1200], SilenceByte);
    RemoveArea(e, 0, Largest);
    EXPECT_EQ(used, Largest - 1000 - (1u << 31) - 500) << "the whole sound stays";
}

TEST(PasteClip, OverwritesAndGrowsTheSoundUpToTheCapacity)
{
    struct Case {
        uint32_t at;
        uint32_t used;
        ByteList bytes;
    };
    const Case cases[] = {
        {2, 10, Join({Span(0, 1), Span(100, 103), Span(6, 11)})},  // inside: the length stays
        {8, 12, Join({Span(0, 7), Span(100, 103)})},               // across the end: grows
        {10, 12, Join({Span(0, 9), Span(100, 101)})},              // cut at the capacity
        {12, 10, Span(0, 11)},                                     // beyond it: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        Bytes edit(12, 10), clip(6, 4, 100);
        SampleBuffer e = edit.view(), k = clip.view();
        PasteClip(e, c.at, k);
        EXPECT_EQ(edit.used, c.used);
        EXPECT_EQ(edit.data, c.bytes);
    }
}

TEST(InsertFits, NeedsMoreRoomBehindTheAreaThanTheClipHolds)
{
    Bytes edit(100, 50), clip(40, 30);
    const SampleBuffer e = edit.view(), c = clip.view();
    EXPECT_TRUE(InsertFits(e, 69, c));
    EXPECT_FALSE(InsertFits(e, 70, c)) << "30 bytes of room for 30 bytes: refused";
    EXPECT_FALSE(InsertFits(e, 100, c));
    EXPECT_FALSE(InsertFits(e, 101, c)) << "an area past the capacity leaves no room";
}

TEST(InsertClip, ShiftsTheRestUpDroppingTheLastBytesOfTheCapacity)
{
    struct Case {
        uint32_t at, usedBefore;
        uint32_t used;
        ByteList bytes;
    };
    const Case cases[] = {
        {4, 10, 13, Join({Span(0, 3), Span(100, 102), Span(4, 12)})},
        {12, 10, 15, Join({Span(0, 11), Span(100, 102), Span(12, 12)})},  // past the sound: it ends after the clip
        {4, 14, 16, Join({Span(0, 3), Span(100, 102), Span(4, 12)})},     // 17 held to the capacity
        {14, 10, 16, Join({Span(0, 13), Span(100, 101)})},                // shortened at the capacity
        {16, 10, 10, Span(0, 15)},                                        // nothing fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        Bytes edit(16, c.usedBefore), clip(8, 3, 100);
        SampleBuffer e = edit.view(), k = clip.view();
        InsertClip(e, c.at, k);
        EXPECT_EQ(edit.used, c.used);
        EXPECT_EQ(edit.data, c.bytes);
    }
}

TEST(MixByte, AveragesUpAndHoldsTheResultToTheByteRange)
{
    struct Case {
        uint8_t clip, edit, mixed;
    };
    const Case cases[] = {
        {127, 127, 138}, {128, 128, 139}, {255, 255, 255}, {0, 0, 0},       {255, 0, 139},   {200, 100, 169},
        {23, 24, 0},     {24, 24, 1},     {225, 225, 255}, {214, 215, 255}, {214, 214, 254},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MixByte(c.clip, c.edit), c.mixed) << int{c.clip} << " + " << int{c.edit};
        EXPECT_EQ(MixByte(c.edit, c.clip), c.mixed) << "the order does not matter";
    }
}

TEST(MixByte, IsTheRoundedDownMeanOfFourTimesEachLessThirtyOne)
{
    for (int c = 0; c < 256; ++c) {
        for (int x = 0; x < 256; ++x) {
            const int expected = std::clamp((4 * c + 4 * x) / 6 - 31, 0, 255);
            ASSERT_EQ(MixByte(static_cast<uint8_t>(c), static_cast<uint8_t>(x)), expected) << c << " + " << x;
        }
    }
}

TEST(MixClip, MixesTheClipLengthAndKeepsTheUsedLength)
{
    Bytes edit(64, 10), clip(64, 20);
    std::fill(edit.data.begin(), edit.data.end(), 127);
    std::fill(clip.data.begin(), clip.data.end(), 127);
    SampleBuffer e = edit.view(), k = clip.view();
    MixClip(e, 5, k);
    EXPECT_EQ(edit.used, 10u) << "even where the mixed bytes lie beyond the sound";
    EXPECT_EQ(edit.data, Join({ByteList(5, 127), ByteList(20, 138), ByteList(39, 127)}));
    MixClip(e, 54, k);
    EXPECT_EQ(ByteList(edit.data.begin() + 54, edit.data.end()), ByteList(10, 138)) << "shortened at the capacity";
}

// The exchange of byte i with byte i + k in the order i = 0, 1, ...
ByteList SwapOneByOne(ByteList b, uint32_t a, uint32_t c, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) std::swap(b[a + i], b[c + i]);
    return b;
}

TEST(SwapBlocks, ExchangesInByteOrderEvenWhereTheRangesOverlap)
{
    for (uint32_t a : {0u, 3u, 7u}) {
        for (uint32_t b = 0; b < 20; ++b) {
            for (uint32_t n = 0; n + std::max(a, b) <= 32; n += 3) {
                SCOPED_TRACE(testing::Message() << "a " << a << " b " << b << " n " << n);
                Bytes edit(32, 32);
                const ByteList expected = SwapOneByOne(edit.data, a, b, n);
                SampleBuffer e = edit.view();
                SwapBlocks(e, a, b, n);
                ASSERT_EQ(edit.data, expected);
            }
        }
    }
}

TEST(SwapBlocks, StopsAtTheCapacity)
{
    Bytes edit(20, 20);
    SampleBuffer e = edit.view();
    SwapBlocks(e, 2, 16, 10);  // 4 bytes fit behind 16
    EXPECT_EQ(edit.data, Join({Span(0, 1), Span(16, 19), Span(6, 15), Span(2, 5)}));
    SwapBlocks(e, 25, 0, 3);
    EXPECT_EQ(edit.data, Join({Span(0, 1), Span(16, 19), Span(6, 15), Span(2, 5)})) << "nothing fits beyond it";
}

TEST(SwapPairs, ExchangesPairsFromTheStartAsItIs)
{
    struct Case {
        uint32_t start, end;
        ByteList bytes;
    };
    const Case cases[] = {
        {0, 6, {1, 0, 3, 2, 5, 4, 6, 7, 8}},
        {1, 5, {0, 2, 1, 4, 3, 5, 6, 7, 8}},   // odd start: across the pairs
        {0, 5, {1, 0, 3, 2, 5, 4, 6, 7, 8}},   // the last pair reaches past the end
        {6, 20, {0, 1, 2, 3, 4, 5, 7, 6, 8}},  // the byte at 8 has no partner within the capacity
        {3, 3, Span(0, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.start << ", " << c.end << ")");
        Bytes edit(9, 9);
        SampleBuffer e = edit.view();
        SwapPairs(e, c.start, c.end);
        EXPECT_EQ(edit.data, c.bytes);
    }
}

TEST(EraseArea, SilencesAllButTheLastFourToSevenBytes)
{
    struct Case {
        uint32_t start, end;
        uint32_t silenced;  // from start on
    };
    const Case cases[] = {{10, 110, 96}, {3, 14, 4}, {3, 13, 0}, {50, 40, 0}, {150, 400, 96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.start << ", " << c.end << ")");
        Bytes edit(250, 250);
        std::fill(edit.data.begin(), edit.data.end(), 0);
        SampleBuffer e = edit.view();
        EraseArea(e, c.start, c.end);
        const auto first = edit.data.begin() + std::min<uint32_t>(c.start, 250);
        EXPECT_EQ(ByteList(first, first + c.silenced), ByteList(c.silenced, SilenceByte));
        EXPECT_EQ(std::count(edit.data.begin(), edit.data.end(), SilenceByte), c.silenced);
    }
}

}  // namespace
