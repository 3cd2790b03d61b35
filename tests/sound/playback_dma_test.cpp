// DMA playback: the chunk schedule, the stop conditions and the display.
#include "sound/engines.h"
#include "sound/transport.h"
#include "tests/sound/playback_fixture.h"
#include "ui/map_mask.h"

namespace {

constexpr uint32_t Chunk = 640;

class PlaybackDmaTest : public PlaybackTest {
protected:
    // The sample period of the card in microseconds for time constant tc.
    static int64_t CardPeriodUs(uint8_t tc) { return 256 - tc; }

    // One byte each card period; only the restart of a block takes longer.
    void ExpectCardPace(uint8_t time_constant, uint32_t length)
    {
        int longer = 0;
        for (size_t i = 1; i < log_.samples.size(); ++i) {
            const int64_t us = (log_.samples[i].t_ns - log_.samples[i - 1].t_ns) / 1000;
            if (us != CardPeriodUs(time_constant)) {
                ++longer;
                EXPECT_EQ(i % 64000, 0u) << "a gap inside a block at byte " << i;
                EXPECT_LT(us, 5 * CardPeriodUs(time_constant));
            }
        }
        EXPECT_LE(longer, static_cast<int>(length / 64000));
    }

    // Runs a pass that the left Ctrl key stops after 300 ms, then lets go of it.
    void StopWithCtrl(const std::function<void()>& pass)
    {
        CtrlAt(NowMs() + 300);
        pass();
        CtrlAt(NowMs(), false);
        platform::low_read(platform::BiosKeyFlags1);
    }

    // Prepares and runs an engine as Abspielen does before a pass with
    // the position cursor.
    void RunWithCursor(void (*engine)(uint8_t*, uint8_t*), uint32_t from, uint32_t to)
    {
        ES.PlaySpeed = 44100;
        SetDspRate(false);
        SetCursorFrame();
        engine(ES.VOCp + from, ES.VOCp + to);
    }
};

TEST_F(PlaybackDmaTest, MonoPlaysTheAreaInOrderAtTheCardRate)
{
    struct {
        uint32_t rate;
        uint32_t length;
        uint8_t time_constant;
    } cases[] = {{44100, 5000, 233}, {44100, 70000, 233}, {12000, 9000, 173}, {20000, 66000, 206}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " bytes at " << c.rate << " Hz");
        log_.samples.clear();
        ES.PlaySpeed = c.rate;
        FillRamp(1000, 1000 + c.length);
        Abspielen(ES.VOCp + 1000, ES.VOCp + 1000 + c.length);
        ASSERT_EQ(ES.HighSpeedVar, c.time_constant);
        EXPECT_EQ(log_.values(), Bytes(1000, 1000 + c.length));
        ExpectCardPace(c.time_constant, c.length);
        EXPECT_EQ(log_.samples.front().channel, machine::AudioChannel::Mono);
        EXPECT_EQ(Fact("hw.dsp.rate"), std::to_string(1000000 / CardPeriodUs(c.time_constant)));
    }
}

TEST_F(PlaybackDmaTest, StereoPlaysThePairsInOrder)
{
    ES.Stereo = 1;
    for (uint8_t full : {0, 1}) {
        SCOPED_TRACE(full ? "full-screen scope" : "cursor and scope");
        log_.samples.clear();
        ES.FullOszi = full;
        ES.PlaySpeed = 22050;
        FillRamp(2000, 2000 + 90000);
        Abspielen(ES.VOCp + 2000, ES.VOCp + 92000);
        EXPECT_EQ(ES.HighSpeedVar, 233);
        EXPECT_EQ(ES.LowSpeed, 0);
        EXPECT_EQ(log_.values(), Bytes(2000, 92000));
        for (size_t i = 0; i < log_.samples.size(); ++i) {
            ASSERT_EQ(log_.samples[i].channel, i % 2 ? machine::AudioChannel::Right : machine::AudioChannel::Left) << i;
        }
        EXPECT_EQ(Fact("hw.mixer[0x0E]"), std::to_string(ES.ADC1 | 2));
    }
}

// Whatever its length, a range plays whole: the chunk that holds its end is
// copied too, the transfer runs until the last byte has gone and the DSP
// takes no byte past it. The byte after the range never sounds.
TEST_F(PlaybackDmaTest, EveryAreaPlaysExactlyItsBytes)
{
    constexpr uint32_t From = 5000;
    const uint32_t lengths[] = {4, 100, 800, 1279, 1280, 3125, 64000, 64001, 70000};
    for (uint8_t stereo : {0, 1}) {
        for (uint32_t length : lengths) {
            SCOPED_TRACE(testing::Message() << length << (stereo ? " bytes stereo" : " bytes mono"));
            log_.samples.clear();
            ES.Stereo = stereo;
            ES.PlaySpeed = stereo ? 22050 : 44100;
            FillRamp(From, From + length);
            std::fill(ES.VOCp + From + length, ES.VOCp + From + length + 2 * Chunk, 255);
            Abspielen(ES.VOCp + From, ES.VOCp + From + length);
            EXPECT_EQ(log_.values(), Bytes(From, From + length));
            ExpectCardPace(233, length);
            EXPECT_FALSE(machine_->sound().transfer_running());
        }
    }
}

// A range shorter than a chunk is copied once; the pass lasts as long as
// its bytes and ends within a millisecond of the last.
TEST_F(PlaybackDmaTest, ShortRangePlaysWholeAndEndsWithItsLastByte)
{
    ES.PlaySpeed = 12000;
    SetDspRate(true);
    FillRamp(0, 1000);
    const double start_ms = NowMs();
    SB_play3(ES.VOCp + 100, ES.VOCp + 1000);
    EXPECT_EQ(log_.values(), Bytes(100, 1000));
    const double last_ms = log_.samples.back().t_ns / 1e6;
    EXPECT_NEAR(last_ms - start_ms, 900 * CardPeriodUs(173) / 1000.0, 1.0);
    EXPECT_LT(NowMs() - last_ms, 1.0);
    EXPECT_FALSE(machine_->sound().transfer_running());
}

// Ranges at the very end of a buffer: whole chunks past it read silence.
TEST_F(PlaybackDmaTest, ReadsNothingPastTheBuffers)
{
    ES.PlaySpeed = 44100;
    FillRamp(EditBytes - 3000, EditBytes);
    FillRamp(ES.BUFp, 0, ClipBytes);
    ES.BUFletzte = ClipBytes;
    Abspielen(ES.VOCp + EditBytes - 3000, ES.VOCp + EditBytes);
    EXPECT_EQ(log_.values(), Bytes(EditBytes - 3000, EditBytes));
    log_.samples.clear();
    ES.Stereo = 1;
    Abspielen(ES.BUFp + 100, ES.BUFp + ClipBytes);
    EXPECT_EQ(log_.values(), Bytes(ES.BUFp, 100, ClipBytes));
}

TEST_F(PlaybackDmaTest, LeftCtrlStopsAtOnceAndAMouseButtonAtTheNextChunk)
{
    ES.PlaySpeed = 22050;  // a chunk lasts 29 ms
    const double chunk_ms = Chunk * 45 / 1000.0;
    struct {
        const char* what;
        bool ctrl;
        double latest_ms;
    } cases[] = {{"left Ctrl", true, 1.0}, {"mouse button", false, chunk_ms + 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log_.samples.clear();
        const double press_ms = NowMs() + 250;
        if (c.ctrl) CtrlAt(press_ms);
        else ButtonsAt(press_ms, 2);
        Abspielen(ES.VOCp, ES.VOCp + 150000);
        ASSERT_FALSE(log_.samples.empty());
        const double last_ms = log_.samples.back().t_ns / 1e6;
        EXPECT_GT(last_ms, press_ms - 0.1);
        EXPECT_LT(last_ms, press_ms + c.latest_ms);
        EXPECT_FALSE(machine_->sound().transfer_running());
        if (c.ctrl) CtrlAt(NowMs(), false);
        else ButtonsAt(NowMs(), 0);
        uint16_t x, y;
        platform::pc().mouse_state(x, y);
        platform::low_read(platform::BiosKeyFlags1);
    }
}

// A host that stops the program for longer than the rest of a block (a
// busy window host) finds the block complete: the engine catches up and
// plays on instead of waiting for a count that never comes.
TEST_F(PlaybackDmaTest, AnEngineThatFellBehindCatchesUp)
{
    ES.PlaySpeed = 22050;
    schedule_->at_ms(NowMs() + 500, [this] { machine_->clock().advance_ns(4'000'000'000); });
    CtrlAt(NowMs() + 60000);  // ends a hung pass
    Abspielen(ES.VOCp, ES.VOCp + 150000);
    EXPECT_LT(NowMs(), 20000);
    EXPECT_GT(log_.samples.size(), 140000u);
}

TEST_F(PlaybackDmaTest, FinishResetsTheDspAndRestoresTheScreenState)
{
    FillRamp(0, 10000);
    RunWithCursor(SB_play3, 0, 10000);
    EXPECT_FALSE(machine_->sound().transfer_running());
    EXPECT_FALSE(machine_->sound().irq_pending());
    EXPECT_EQ(Fact("hw.pic.mask"), "0");
    EXPECT_EQ(machine_->vga().map_mask(), AllPlanes);
    EXPECT_EQ(machine_->vga().graphics_register(1), 0);
    EXPECT_EQ(machine_->vga().graphics_register(5), 0);
    EXPECT_EQ(machine_->vga().graphics_register(8), 0xFF);
    EXPECT_EQ(Pixel(639, 479), 0);
}

// With the cursor: the column of each chunk's position marked in bit plane 1
// over rows 88-187 (never cleared during the pass), the scope of the last
// chunk below the view.
TEST_F(PlaybackDmaTest, MonoCursorBandAndScopeBelowTheView)
{
    ES.Zoom[0][0] = 0;
    ES.Zoom[1][0] = 64000;  // 100 bytes a column
    FillRamp(0, 64000);
    RunWithCursor(SB_play3, 0, 32000);
    std::vector<bool> marked(640, false);
    for (uint32_t p = Chunk; p < 32000; p += Chunk) marked[p / 100] = true;
    for (int x = 0; x < 640; ++x) {
        EXPECT_EQ((Pixel(x, 88) & 2) != 0, marked[x]) << x;
        EXPECT_EQ((Pixel(x, 187) & 2) != 0, marked[x]) << x;
        EXPECT_EQ(Pixel(x, 87), 0) << x;
        EXPECT_EQ(Pixel(x, 188), 0) << x;
    }
    // While the last chunk plays the scope shows the one after the range:
    // silence, column x at row 256 + 127.
    for (int x = 0; x < 640; ++x) ASSERT_EQ(Pixel(x, 256 + 127), 15) << x;
    int dots = 0;
    for (int y = 256; y < 512; ++y)
        for (int x = 0; x < 640; ++x) dots += Pixel(x, y) == 15;
    EXPECT_EQ(dots, 640);
}

// A view whose width is not a multiple of 640 reaches past column 639: the
// positions there get no cursor, and nothing is drawn into the next rows.
TEST_F(PlaybackDmaTest, CursorStaysInsideTheView)
{
    struct {
        uint32_t view_start;
        uint16_t column;  // 5000: none
    } cases[] = {{0, 5000}, {300, 340}};
    ES.DispScope = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view_start);
        GraphLoesch(1);
        ES.Zoom[0][0] = c.view_start;
        ES.Zoom[1][0] = c.view_start + 1200;  // one byte a column, 560 bytes past column 639
        RunWithCursor(SB_play3, 0, 40000);    // positions 640, 1280, ...
        EXPECT_EQ(ES.OldCDisp, c.column);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const bool band = y >= 88 && y <= 187 && x == c.column;
                ASSERT_EQ(Pixel(x, y), band ? 2 : 0) << x << "," << y;
            }
        }
    }
}

TEST_F(PlaybackDmaTest, WithoutScopeAndCursorOnlyTheColourPulses)
{
    ES.DispScope = 0;
    ES.DispCurrent = 0;
    ES.ColorCycleVal = 2;
    FillRamp(0, 30000);
    ES.PlaySpeed = 44100;
    SetDspRate(false);
    SB_play3(ES.VOCp, ES.VOCp + 30000);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;
    EXPECT_EQ(machine_->vga().dac(2)[0], ES.ColorCounter);
    EXPECT_EQ(machine_->vga().dac(2)[1], 0);
    EXPECT_GT(log_.samples.size(), 25000u);
}

TEST_F(PlaybackDmaTest, StereoScopes)
{
    for (uint32_t i = 0; i < 45000; ++i) ES.VOCp[i] = i % 2 ? 200 : 40;
    // Full screen: left trace at row s, right trace at 256 + s. A pass that
    // ends by itself shows last the chunk after the range, read as silence;
    // one stopped by the left Ctrl key the data.
    ES.PlaySpeed = 22050;
    SetDspRate(false);
    SB_Splay0(ES.VOCp, ES.VOCp + 40000);
    for (int x = 0; x < 640; ++x) {
        ASSERT_EQ(Pixel(x, 127), 15) << x;
        ASSERT_EQ(Pixel(x, 256 + 127), 15) << x;
    }
    GraphLoesch(1);
    StopWithCtrl([] { SB_Splay0(ES.VOCp, ES.VOCp + 40000); });
    for (int x = 0; x < 640; ++x) {
        ASSERT_EQ(Pixel(x, 40), 15) << x;
        ASSERT_EQ(Pixel(x, 456), 15) << x;
    }
    // With the cursor: the halves of the scope below the view, and the band in rows 105-150.
    GraphLoesch(1);
    StopWithCtrl([this] { RunWithCursor(SB_Splay1, 0, 40000); });
    for (int x = 0; x < 640; ++x) {
        ASSERT_EQ(Pixel(x, 256 + 20), 15) << x;
        ASSERT_EQ(Pixel(x, 256 + 128 + 100), 15) << x;
    }
    const int column = 2 * Chunk / (EditBytes / 640);  // the first position, 1280
    EXPECT_EQ(Pixel(column, 104), 0);
    for (int y = 105; y <= 150; ++y) EXPECT_EQ(Pixel(column, y), 2) << y;
    EXPECT_EQ(Pixel(column, 151), 0);
}

}  // namespace
