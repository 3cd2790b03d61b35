// Word fills and the erase rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/page_fill.h"
#include "state/fill.h"

namespace {

TEST(Fill, WritesWholeWordsLowByteFirstAtAnyAlignment)
{
    for (size_t offset = 0; offset < 4; ++offset) {
        std::vector<uint8_t> bytes(32, 0xEE);
        fill(bytes.data() + offset + 1, 3, 0x44332211);
        const std::vector<uint8_t> words = {0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0x44};
        EXPECT_EQ(bytes[offset], 0xEE);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + offset + 1, bytes.begin() + offset + 13), words);
        EXPECT_EQ(bytes[offset + 13], 0xEE);
    }
}

TEST(Fill, LongFillRepeatsThePatternThroughout)
{
    constexpr uint32_t Words = 100'003;  // several copy chunks and a part of one
    std::vector<uint8_t> bytes(Words * 4 + 8, 0);
    fill(bytes.data() + 1, Words, 0xA1B2C3D4);
    for (uint32_t i = 0; i < Words; ++i) {
        uint32_t word = 0;
        std::memcpy(&word, bytes.data() + 1 + 4 * i, 4);
        ASSERT_EQ(word, 0xA1B2C3D4u) << "word " << i;
    }
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[Words * 4 + 1], 0);
}

TEST(Fill, ZeroWordsWritesNothing)
{
    uint8_t byte = 5;
    fill(&byte, 0, 0);
    EXPECT_EQ(byte, 5);
}

TEST(EraseToSilence, LeavesTheLastFourToSevenBytes)
{
    // length -> bytes set to 127 from the start
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 0}, {10, 0}, {11, 4}, {12, 8}, {1000, 996}, {1001, 996}, {1002, 996}, {1003, 996}, {1004, 1000},
    };
    for (auto [length, silent] : cases) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> bytes(length + 1, 0);
        EraseToSilence(bytes.data(), length);
        uint32_t set = 0;
        while (set < bytes.size() && bytes[set] == SilenceByte) ++set;
        EXPECT_EQ(set, silent);
        EXPECT_EQ(bytes[length], 0);
    }
}

// A fill of many megabytes is mapped, not written: every byte reads the
// value, the bytes around it keep theirs, a byte written later changes
// only itself (not the other places that share the value's pages), and a
// second fill over the first takes its new value.
TEST(PageFill, LargeFillReadsTheValueAndLaterWritesStayPrivate)
{
    constexpr size_t Bytes = 100'000'003;
    auto* memory = static_cast<uint8_t*>(std::calloc(Bytes + 2, 1));
    ASSERT_NE(memory, nullptr);
    uint8_t* area = memory + 1;
    auto value_throughout
        = [&](uint8_t value) { return std::all_of(area, area + Bytes, [value](uint8_t b) { return b == value; }); };
    platform::page_fill(area, Bytes, SilenceByte);
    EXPECT_TRUE(value_throughout(SilenceByte));
    EXPECT_EQ(memory[0], 0);
    EXPECT_EQ(memory[Bytes + 1], 0);

    constexpr size_t Far = 40'000'000;
    area[5] = 1;
    area[Far + 5] = 2;
    EXPECT_EQ(area[5], 1);
    EXPECT_EQ(area[Far + 5], 2);
    EXPECT_EQ(std::count(area, area + Bytes, SilenceByte), static_cast<long>(Bytes - 2));

    platform::page_fill(area, Bytes, 0x80);
    EXPECT_TRUE(value_throughout(0x80));
    EXPECT_EQ(memory[Bytes + 1], 0);
    std::free(memory);
}

// Fills of a quarter megabyte up to the mapped size have their pages made
// present first: the fill still sets exactly its bytes, in fresh memory
// and in memory whose bytes around the area must stay as they were.
TEST(PageFill, MiddleSizedFillSetsItsBytesAndNoOthers)
{
    constexpr size_t Sizes[] = {(size_t{256} << 10) - 1, size_t{256} << 10, 1'000'003, size_t{8} << 20};
    for (const size_t bytes : Sizes) {
        for (const bool fresh : {true, false}) {
            SCOPED_TRACE(::testing::Message() << bytes << (fresh ? " fresh" : " written"));
            const size_t total = bytes + 8195;
            auto* memory = static_cast<uint8_t*>(std::calloc(total, 1));
            ASSERT_NE(memory, nullptr);
            if (!fresh)
                for (size_t i = 0; i < total; ++i) memory[i] = static_cast<uint8_t>(i % 251);
            uint8_t* area = memory + 4097;  // neither end on a page boundary
            platform::page_fill(area, bytes, SilenceByte);
            EXPECT_TRUE(std::all_of(area, area + bytes, [](uint8_t b) { return b == SilenceByte; }));
            for (const uint8_t* around : {memory, area + bytes}) {
                const size_t first = static_cast<size_t>(around - memory);
                for (size_t i = first; i < first + 4097; ++i) {
                    ASSERT_EQ(memory[i], fresh ? 0 : static_cast<uint8_t>(i % 251)) << "byte " << i;
                }
            }
            std::free(memory);
        }
    }
}

}  // namespace
