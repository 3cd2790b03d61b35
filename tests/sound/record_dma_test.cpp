// DMA recording through Digital: the input from its first sample on (none
// of the DMA block's old tail), nothing written outside the range, the
// counting for each way of stopping, VOClast, the end of the edit buffer,
// stereo pairs and the chunk schedule across a block's end.
#include "tests/sound/record_fixture.h"
#include "tests/sparse_memory.h"

namespace {

constexpr uint32_t FilledTail = 63984;  // the DMA block is filled up to here before a recording
const std::vector<uint8_t> OldTail
    = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};

class RecordDmaTest : public RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        RampInput();
        WriteDmaBlock(0, std::vector<uint8_t>(64000, 0xEE));
        WriteDmaBlock(FilledTail, OldTail);
    }

    // Records into [start, end) with VOClast below start: returns the count.
    uint32_t Record(uint32_t start, uint32_t end)
    {
        ES.VOClast = 0;
        Digital(start, end);
        return ES.VOClast - start;
    }

    // Each byte of [from, to) is the one `pair` bytes before it plus one:
    // the ramp input, taken once a card period (mono: 1, stereo: 2).
    static bool Steps(uint32_t from, uint32_t to, uint32_t pair)
    {
        for (uint32_t i = from + pair; i < to; ++i)
            if (ES.VOCp[i] != (ES.VOCp[i - pair] + 1) % 251) return false;
        return true;
    }
};

// Each engine on its own, without the warm-ups: the bytes stored are the
// input samples the transfer took, from its first on.
TEST_F(RecordDmaTest, StoresTheInputFromItsFirstSampleOn)
{
    struct {
        const char* name;
        uint32_t (*engine)(uint8_t*, uint8_t*);
        uint8_t stereo;
    } cases[] = {{"SB_digi3", SB_digi3, 0}, {"SB_Sdigi0", SB_Sdigi0, 1}, {"SB_Sdigi1", SB_Sdigi1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(ES.VOCp, ES.VOCp + EditBytes, Untouched);
        input_.taken.clear();
        ES.Stereo = c.stereo;
        SetDspRate(!c.stereo);
        EXPECT_EQ(c.engine(ES.VOCp + 1000, ES.VOCp + 21000), 20000u) << "a stop at the end counts the range";
        ASSERT_GE(input_.taken.size(), 20000u);
        std::vector<uint8_t> taken;
        for (size_t i = 0; i < 20000; ++i) taken.push_back(input_.taken[i].value);
        EXPECT_EQ(Bytes(1000, 21000), taken);
        EXPECT_TRUE(All(0, 1000, Untouched));
        EXPECT_TRUE(All(21000, EditBytes, Untouched));
    }
}

TEST_F(RecordDmaTest, RecordsTheRangeAndRestoresTheMachine)
{
    EXPECT_EQ(Record(1000, 21000), 20000u);
    EXPECT_TRUE(Ramp(1000, 21000)) << "one byte a card period, no filler";
    EXPECT_TRUE(All(0, 1000, Untouched));
    EXPECT_TRUE(All(21000, EditBytes, Untouched));
    EXPECT_EQ(Fact("hw.speaker"), "1");
    EXPECT_EQ(Fact("hw.pic.mask"), "0");
    EXPECT_EQ(machine_->vga().map_mask(), AllPlanes);
    EXPECT_EQ(machine_->vga().dac(20), (std::array<uint8_t, 3>{63, 63, 63}));
}

// A stop by left Ctrl or a click keeps what the card delivered up to the
// stop: the bytes the transfer wrote after the last copied chunk are
// stored and counted. Stops fall while the leading copies are left out,
// within a block, while the engine waits for a block's end, and after the
// next block started (the finished block's last chunks still to copy).
// Ctrl is seen at once; a press after the next chunk's copy.
TEST_F(RecordDmaTest, AStopKeepsEverySampleTakenUpToIt)
{
    struct Engine {
        const char* name;
        uint32_t (*engine)(uint8_t*, uint8_t*);
        uint8_t stereo;
        double block_ms;  // 64000 bytes at 10000 Hz, a byte or a pair each 100 us
    } engines[] = {{"SB_digi3", SB_digi3, 0, 6400}, {"SB_Sdigi0", SB_Sdigi0, 1, 3200}};
    constexpr double ChunkMs = 64, Early = -1;  // Early: a moment in the first chunks
    for (const Engine& e : engines) {
        for (const double after_ms : {Early, 100.0, 1000.0, e.block_ms - 10, e.block_ms + 30, e.block_ms + 100}) {
            for (const bool click : {false, true}) {
                SCOPED_TRACE(testing::Message() << e.name << (click ? ", click " : ", Ctrl ") << after_ms << " ms");
                std::fill(ES.VOCp, ES.VOCp + EditBytes, Untouched);
                input_.taken.clear();
                ES.Stereo = e.stereo;
                SetDspRate(!e.stereo);
                const double stop_ms = NowMs() + (after_ms == Early ? 30 : after_ms);
                click ? ButtonsAt(stop_ms, 1) : CtrlAt(stop_ms);
                const uint32_t n = e.engine(ES.VOCp, ES.VOCp + EditBytes);
                machine_->post_mouse_buttons(0);
                machine_->post_key(machine::PcKey::LeftCtrl, false);
                machine_->apply_posted_input();
                ASSERT_GT(n, 0u);
                EXPECT_EQ(n % (e.stereo + 1u), 0u) << "whole pairs";
                ASSERT_GE(input_.taken.size(), n);
                EXPECT_LE(input_.taken.size() - n, e.stereo) << "every sample the card took (in stereo whole pairs)";
                std::vector<uint8_t> taken;
                for (size_t i = 0; i < n; ++i) taken.push_back(input_.taken[i].value);
                EXPECT_EQ(Bytes(0, n), taken) << "the input from the first sample on, nothing left out";
                EXPECT_TRUE(All(n, EditBytes, Untouched)) << "nothing stored past the count";
                const double last_ms = input_.taken[n - 1].t_ns / 1e6;
                EXPECT_GE(last_ms, stop_ms - 0.5);
                EXPECT_LE(last_ms, stop_ms + (click ? ChunkMs + 0.5 : 0.5));
            }
        }
    }
}

// The press that started the command is collected by the DMA warm-up.
TEST_F(RecordDmaTest, APressBeforeTheCommandDoesNotStopIt)
{
    machine_->post_mouse_buttons(1);
    machine_->post_mouse_buttons(0);
    machine_->apply_posted_input();
    EXPECT_EQ(Record(0, 20000), 20000u);
}

// Whole chunks are cut at the range's end and the warm-ups record
// elsewhere: the bytes around the range keep what they held, and the count
// is the range's length.
TEST_F(RecordDmaTest, ChangesNoByteOutsideTheRange)
{
    struct {
        uint32_t start, end;
    } cases[] = {{6250, 12500}, {10, 100}, {10, 50}, {5000, 5640}, {7000, 7001}, {1000, 64100}};
    for (const uint8_t stereo : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "[" << c.start << ", " << c.end << ")" << (stereo ? " stereo" : " mono"));
            std::fill(ES.VOCp, ES.VOCp + EditBytes, Untouched);
            ES.Stereo = stereo;
            EXPECT_EQ(Record(c.start, c.end), c.end - c.start);
            EXPECT_TRUE(All(0, c.start, Untouched));
            EXPECT_TRUE(All(c.end, EditBytes, Untouched));
            EXPECT_TRUE(Steps(c.start, c.end, stereo ? 2 : 1)) << "the input, not the block's old tail";
        }
    }
}

TEST_F(RecordDmaTest, VOClastRisesOnlyWhenTheRecordingPassesIt)
{
    ES.VOClast = 50000;
    Digital(1000, 11000);
    EXPECT_EQ(ES.VOClast, 50000u);
    Digital(45000, 55000);
    EXPECT_EQ(ES.VOClast, 55000u);
}

// Whole chunks are cut at the buffer's end (the buffer is allocated with
// exactly its size, so the sanitizers see any write past it).
TEST_F(RecordDmaTest, NeverWritesPastTheEditBuffer)
{
    struct {
        uint32_t start;
        uint8_t stereo;
    } cases[] = {{EditBytes - 5000, 0}, {EditBytes - 30, 0}, {EditBytes - 5000, 1}, {EditBytes - 30, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start << (c.stereo ? " stereo" : " mono"));
        ES.Stereo = c.stereo;
        ES.VOClast = 0;
        Digital(c.start, EditBytes);
        EXPECT_EQ(ES.VOClast, EditBytes);
    }
}

// The largest buffer, its memory given only where touched: the last chunk
// runs past offset 2^32 - 1, and the recording still stops at the end
// instead of going on at the start of the buffer.
TEST_F(RecordDmaTest, RecordsIntoTheEndOfTheLargestBuffer)
{
    constexpr uint32_t Largest = UINT32_MAX;
    const SparseMemory memory(Largest);
    ASSERT_NE(memory.data(), nullptr);
    std::free(ES.VOCp);
    ES.VOCp = memory.data();
    ES.VOClength = Largest;
    ES.Zoom[1][0] = Largest;
    for (const uint8_t stereo : {0, 1}) {
        SCOPED_TRACE(stereo ? "stereo" : "mono");
        ES.Stereo = stereo;
        EXPECT_EQ(Record(Largest - 5000, Largest), 5000u);
        EXPECT_EQ(ES.VOClast, Largest);
        EXPECT_TRUE(All(0, 100000, 0)) << "nothing written at the start";
        EXPECT_TRUE(Steps(Largest - 5000, Largest, stereo + 1u));
    }
    ES.VOCp = nullptr;  // the memory is the test's own
}

TEST_F(RecordDmaTest, StereoStoresLeftRightPairs)
{
    // At 10000 Hz stereo the card takes a byte every 50 us: left, right, ...
    input_.signal = [](int64_t t_ns, machine::AudioChannel channel) {
        const auto step = static_cast<uint8_t>(t_ns / 100'000 % 100);
        return static_cast<uint8_t>(channel == machine::AudioChannel::Right ? 128 + step : step);
    };
    ES.Stereo = 1;
    for (const uint8_t full_scope : {0, 1}) {
        SCOPED_TRACE(full_scope ? "full-screen scope" : "cursor and half scope");
        ES.FullOszi = full_scope;
        const uint32_t n = Record(0, 20000);
        ASSERT_EQ(n, 20000u);
        for (uint32_t i = 0; i + 3 < n; i += 2) {
            ASSERT_LT(ES.VOCp[i], 128) << i;
            ASSERT_GE(ES.VOCp[i + 1], 128) << i;
            ASSERT_EQ(ES.VOCp[i + 2], (ES.VOCp[i] + 1) % 100) << i;
        }
    }
}

// Chunks 98 and 99 of a block are collected after the next block has
// started, before the transfer can reach them again.
TEST_F(RecordDmaTest, CollectsEveryChunkOfABlockAcrossItsEnd)
{
    ES.DispScope = 0;
    const uint32_t n = Record(0, 70000);
    ASSERT_EQ(n, 70000u);
    EXPECT_TRUE(Ramp(0, 64000)) << "the first block, all 100 chunks";
    EXPECT_TRUE(Ramp(64000, n)) << "the second block";
}

// With the position cursor the scope runs below the view and the recorded
// part of the view fills with a band in bit planes 1 and 2 (colour 6);
// without it the scope runs over the view.
TEST_F(RecordDmaTest, ShowsTheScopeAndTheCursorBand)
{
    input_.signal
        = [](int64_t t_ns, machine::AudioChannel) { return static_cast<uint8_t>(t_ns / 1'000'000 % 2 ? 40 : 220); };
    for (const uint8_t cursor : {1, 0}) {
        SCOPED_TRACE(cursor ? "cursor" : "no cursor");
        ES.DispCurrent = cursor;
        GraphLoesch(1);  // no panel picture here to put back
        int in_view = 0, below_view = 0;
        bool band = true, band_ends = true;
        const double start_ms = NowMs();
        schedule_->at_ms(start_ms + 500, [&] {
            for (int y = 0; y < 479; ++y)  // the last row holds the engine's lit corner
                for (int x = 0; x < 640; ++x) (y < 256 ? in_view : below_view) += Pixel(x, y) == 15;
            for (int y = 105; y <= 150; ++y) {
                band = band && (Pixel(4, y) & 6) == 6;
                band_ends = band_ends && (Pixel(100, y) & 6) != 6;
            }
        });
        CtrlAt(start_ms + 600);
        // At 500 ms a few thousand bytes, column 14 of the view at most;
        // 312 bytes a column, so each chunk marks the column of its end: 2, 4, 6, ...
        Record(0, 150000);
        machine_->post_key(machine::PcKey::LeftCtrl, false);
        if (cursor) {
            EXPECT_GT(below_view, 600);
            EXPECT_TRUE(band);
            EXPECT_TRUE(band_ends);
        } else {
            EXPECT_GT(in_view, 600);
            EXPECT_EQ(below_view, 0);
        }
    }
}

TEST_F(RecordDmaTest, WithoutAUsableDmaBlockRecordsByProcessor)
{
    ES.DMABlockValid = 0;
    input_.signal = [](int64_t, machine::AudioChannel) { return uint8_t{200}; };
    EXPECT_EQ(Record(0, 3000), 3000u) << "a processor recording stops at its end exactly";
    EXPECT_TRUE(All(0, 3000, 200)) << "no filler from the DMA block";
    EXPECT_TRUE(All(3000, EditBytes, Untouched));
}

}  // namespace
