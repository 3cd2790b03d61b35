// DMA recording through Digital: the two leading chunks from the DMA
// block's old tail, the input after them, the counting for each way of
// stopping, VOClast, the end of the edit buffer, stereo pairs and the
// chunk schedule across a block's end.
#include "record_fixture.h"

namespace {

constexpr uint32_t FilledTail = 63984;  // the DMA block is filled up to here before a recording
const std::vector<uint8_t> OldTail = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,
                                      0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};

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
};

TEST_F(RecordDmaTest, StoresTheInputAfterTwoChunksFromTheBlocksOldTail)
{
    const uint32_t n = Record(1000, 21000);
    EXPECT_EQ(n, 32 * Chunk) << "a stop at the end counts every chunk copied";
    EXPECT_TRUE(All(0, 1000, Untouched));
    EXPECT_TRUE(All(1000, 1000 + FillerBytes - 16, 0x7F));
    EXPECT_EQ(Bytes(1000 + FillerBytes - 16, 1000 + FillerBytes), OldTail);
    EXPECT_TRUE(Ramp(1000 + FillerBytes, 1000 + n)) << "one byte a card period from the first block's start";
    EXPECT_TRUE(All(1000 + n, EditBytes, Untouched));
    EXPECT_EQ(Fact("hw.speaker"), "1");
    EXPECT_EQ(Fact("hw.pic.mask"), "0");
    EXPECT_EQ(machine_->vga().map_mask(), AllPlanes);
    EXPECT_EQ(machine_->vga().dac(20), (std::array<uint8_t, 3>{63, 63, 63}));
}

TEST_F(RecordDmaTest, LeftCtrlStopsAndCountsEveryChunkCopied)
{
    CtrlAt(NowMs() + 1000);
    const uint32_t n = Record(0, 150000);
    EXPECT_EQ(n % Chunk, 0u);
    EXPECT_NEAR(n, 10000.0, 1000.0) << "about a second at 10000 Hz";
    EXPECT_TRUE(Ramp(FillerBytes, n));
    EXPECT_TRUE(All(n, EditBytes, Untouched)) << "nothing stored past the count";
}

TEST_F(RecordDmaTest, ALeftClickStopsAfterAChunkThatIsStoredButNotCounted)
{
    const double start_ms = NowMs();
    ButtonsAt(start_ms + 800, 1);
    ButtonsAt(start_ms + 850, 0);
    const uint32_t n = Record(0, 150000);
    EXPECT_EQ(n % Chunk, 0u);
    EXPECT_NEAR(n, 7500.0, 1000.0);
    EXPECT_TRUE(Ramp(FillerBytes, n + Chunk)) << "the chunk copied before the press was seen";
    EXPECT_TRUE(All(n + Chunk, EditBytes, Untouched));
}

// The press that started the command is collected by the DMA warm-up.
TEST_F(RecordDmaTest, APressBeforeTheCommandDoesNotStopIt)
{
    machine_->post_mouse_buttons(1);
    machine_->post_mouse_buttons(0);
    machine_->apply_posted_input();
    EXPECT_EQ(Record(0, 20000), 32 * Chunk);
}

TEST_F(RecordDmaTest, ARangeShorterThanAChunkStoresOneChunk)
{
    for (const uint8_t stereo : {0, 1}) {
        SCOPED_TRACE(stereo ? "stereo" : "mono");
        const uint32_t chunk = stereo ? 2 * Chunk : Chunk;
        std::fill(ES.VOCp, ES.VOCp + EditBytes, Untouched);
        ES.Stereo = stereo;
        EXPECT_EQ(Record(5000, 5100), chunk);
        EXPECT_TRUE(All(5000, 5000 + chunk, 0x7F)) << "the block's old, filled tail";
        EXPECT_TRUE(All(5000 + chunk, EditBytes, Untouched));
    }
}

TEST_F(RecordDmaTest, VOClastRisesOnlyWhenTheRecordingPassesIt)
{
    ES.VOClast = 50000;
    Digital(1000, 11000);
    EXPECT_EQ(ES.VOClast, 50000u);
    Digital(45000, 55000);
    EXPECT_EQ(ES.VOClast, 45000u + 16 * Chunk);
}

// Whole chunks and the warm-ups are cut at the buffer's end (the buffer is
// allocated with exactly its size, so the sanitizers see any write past it).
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
        ASSERT_EQ(n, 16 * 2 * Chunk);
        EXPECT_TRUE(All(0, 2 * FillerBytes - 16, 0x7F));
        EXPECT_EQ(Bytes(2 * FillerBytes - 16, 2 * FillerBytes), OldTail);
        for (uint32_t i = 2 * FillerBytes; i + 3 < n; i += 2) {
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
    ASSERT_EQ(n, 110 * Chunk);
    EXPECT_TRUE(Ramp(FillerBytes, FillerBytes + 64000)) << "the first block, all 100 chunks";
    EXPECT_TRUE(Ramp(FillerBytes + 64000, n)) << "the second block";
}

// With the position cursor the scope runs below the view and the recorded
// part of the view fills with a band in bit planes 1 and 2 (colour 6);
// without it the scope runs over the view.
TEST_F(RecordDmaTest, ShowsTheScopeAndTheCursorBand)
{
    input_.signal = [](int64_t t_ns, machine::AudioChannel) { return static_cast<uint8_t>(t_ns / 1'000'000 % 2 ? 40 : 220); };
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
        // At 500 ms about 4500 bytes, column 14 of the view; 312 bytes a
        // column, so each chunk marks the column of its end: 2, 4, 6, ...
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
