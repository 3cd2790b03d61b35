// Processor playback through the DSP's direct output and the D/A port:
// pacing by the timer, the stop key, Scroll Lock marks and the state the
// engines leave behind.
#include <cmath>
#include <numeric>

#include "sound/engines.h"
#include "sound/transport.h"
#include "tests/sound/playback_fixture.h"
#include "ui/map_mask.h"

namespace {

// One timer poll (latch, low byte, high byte) is three bus cycles of 1 us:
// a sample goes out at most that late after its tick.
constexpr double PollTicks = 3 * machine::Pit::PitHz / 1e6;
constexpr uint32_t SweepSamples = 638;

class PlaybackCpuTest : public PlaybackTest {
protected:
    void SetUp() override
    {
        PlaybackTest::SetUp();
        ES.OutDMA = 0;
    }

    // Index of the first sample heard at or after ms.
    size_t FirstSampleAfter(double ms) const
    {
        size_t i = 0;
        while (i < log_.samples.size() && log_.samples[i].t_ns < ms * 1e6) ++i;
        return i;
    }

    // The position a Scroll Lock toggle at ms marks: the next sweep start.
    uint32_t MarkAfter(uint32_t start, double ms) const
    {
        const size_t i = FirstSampleAfter(ms);
        return start + static_cast<uint32_t>((i + SweepSamples - 1) / SweepSamples * SweepSamples);
    }
};

TEST_F(PlaybackCpuTest, PlaysEveryByteAtTheTimerPeriod)
{
    struct {
        uint8_t device;
        uint32_t rate;
        uint16_t period;
    } cases[] = {{DeviceSBPro, 12000, 99}, {DeviceSBPro, 22050, 54}, {DeviceSBPro, 100000, 11},
                 {DevicePort, 12000, 99},  {DevicePort, 22050, 54},  {DevicePort, 100000, 11}};
    FillRamp(1000, 8000);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "device " << int(c.device) << " at " << c.rate << " Hz");
        log_.samples.clear();
        ES.OUTsound = c.device;
        ES.PlaySpeed = c.rate;
        ASSERT_EQ(TimerPeriod(), c.period);
        const double start_ms = NowMs();
        Abspielen(ES.VOCp + 1000, ES.VOCp + 8000);
        ASSERT_EQ(log_.values(), Bytes(1000, 8000));
        EXPECT_EQ(log_.samples.front().channel, machine::AudioChannel::Mono);
        // The first sample waits until the fresh count has fallen to 500.
        EXPECT_NEAR(log_.samples.front().t_ns / 1e6 - start_ms, (0xFFFF - 500) / 1193.182, 0.02);
        // Every later one a period after the last, at most one poll late;
        // more than 55 ms of samples cross the counter's reload several times.
        const std::vector<double> ticks = SpacingTicks();
        EXPECT_GE(*std::min_element(ticks.begin(), ticks.end()), c.period - 1.0);
        EXPECT_LE(*std::max_element(ticks.begin(), ticks.end()), c.period + PollTicks + 1.0);
    }
}

TEST_F(PlaybackCpuTest, LeftCtrlStopsAtTheNextSweepAndTheMouseDoesNot)
{
    ES.PlaySpeed = 20000;
    FillRamp(0, 100000);
    ButtonsAt(100, 1);
    CtrlAt(300);
    Abspielen(ES.VOCp, ES.VOCp + 100000);
    const size_t at_press = FirstSampleAfter(300);
    ASSERT_GT(at_press, FirstSampleAfter(100) + SweepSamples) << "the mouse button did not stop it";
    ASSERT_LT(log_.samples.size(), 100000u);
    EXPECT_LE(log_.samples.size() - at_press, SweepSamples);
    EXPECT_EQ(log_.samples.size() % SweepSamples, 0u) << "stopped at a sweep start";
    EXPECT_EQ(log_.values(), Bytes(0, static_cast<uint32_t>(log_.samples.size())));
}

TEST_F(PlaybackCpuTest, LeavesTheMachineAsThePassFinishes)
{
    FillRamp(0, 2000);
    play(ES.VOCp, ES.VOCp + 2000, 99);
    EXPECT_EQ(log_.samples.size(), 2000u);
    EXPECT_EQ(Fact("hw.pic.mask"), "0");
    EXPECT_EQ(machine_->pit().reload(0), 0xFFFFu);
    EXPECT_EQ(machine_->vga().map_mask(), AllPlanes);
    EXPECT_EQ(machine_->vga().graphics_register(0), 0);
    EXPECT_EQ(machine_->vga().graphics_register(1), 0);
    EXPECT_EQ(machine_->vga().graphics_register(5), 0);
    EXPECT_EQ(machine_->vga().graphics_register(8), 0xFF);
    EXPECT_EQ(Pixel(639, 479), 0);
}

// The trace: sample values as rows, column 1 onwards; the second sweep
// erases the first one's dots column by column.
TEST_F(PlaybackCpuTest, DrawsTheTraceSweepBySweep)
{
    for (uint32_t i = 0; i < 1000; ++i) ES.VOCp[i] = i < SweepSamples ? 20 : 200;
    play(ES.VOCp, ES.VOCp + 1000, 11);
    const uint32_t second_sweep = 1000 - SweepSamples;  // columns 1..362 drawn twice
    for (int x = 1; x <= 638; ++x) {
        const bool redrawn = x <= static_cast<int>(second_sweep);
        EXPECT_EQ(Pixel(x, 200), redrawn ? 15 : 0) << x;
        EXPECT_EQ(Pixel(x, 20), redrawn ? 0 : 15) << x;
    }
    EXPECT_EQ(Pixel(0, 20), 0);
    EXPECT_EQ(Pixel(639, 20), 0);
}

TEST_F(PlaybackCpuTest, ScrollLockMarksTheArea)
{
    // Toggles in the middle of sweeps (a sweep is 638 samples, 53 ms at 12000 Hz).
    struct Case {
        const char* what;
        std::vector<double> toggles_ms;
        bool taken;
    } cases[] = {
        {"on and off", {110, 300}, true},
        {"twice on and off", {110, 220, 380, 540}, true},
        {"left on", {300}, true},
        {"on, off and on again: reversed", {110, 300, 420}, false},
    };
    FillRamp(0, 12000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.samples.clear();
        ES.Auss0 = 10000;
        ES.Auss1 = 11000;
        const double start_ms = NowMs();
        for (double t : c.toggles_ms) ScrollLockAt(start_ms + t);
        Abspielen(ES.VOCp, ES.VOCp + 12000);
        ASSERT_EQ(log_.samples.size(), 12000u);
        std::vector<uint32_t> marks;
        for (double t : c.toggles_ms) marks.push_back(MarkAfter(0, start_ms + t));
        const size_t n = marks.size();
        uint32_t first = 10000, last = 11000;
        if (c.taken && n % 2 == 0) {
            first = marks[n - 2];
            last = marks[n - 1];
        } else if (c.taken) {
            first = marks[n - 1];
        }
        EXPECT_EQ(ES.Auss0, first);
        EXPECT_EQ(ES.Auss1, last);
    }
}

// Marks are only taken in the edit buffer and within the sound.
TEST_F(PlaybackCpuTest, ScrollLockMarksOutsideTheSoundAreIgnored)
{
    ES.BUFletzte = ClipBytes;
    ES.VOClast = 3000;
    struct {
        const char* what;
        uint8_t* start;
        uint8_t* end;
    } cases[] = {{"clip buffer", ES.BUFp, ES.BUFp + ClipBytes}, {"past VOClast", ES.VOCp + 3000, ES.VOCp + 8000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ES.Auss0 = 10;
        ES.Auss1 = 100;
        const double start_ms = NowMs();
        ScrollLockAt(start_ms + 80);
        ScrollLockAt(start_ms + 200);
        Abspielen(c.start, c.end);
        EXPECT_EQ(ES.Auss0, 10u);
        EXPECT_EQ(ES.Auss1, 100u);
    }
}

TEST_F(PlaybackCpuTest, ScrollLockStartsSwitchedOff)
{
    platform::low_write(platform::BiosKeyFlags0, platform::ScrollLockBit);
    ES.Auss0 = 10;
    ES.Auss1 = 100;
    Abspielen(ES.VOCp, ES.VOCp + 2000);
    EXPECT_EQ(platform::low_read(platform::BiosKeyFlags0) & platform::ScrollLockBit, 0);
    EXPECT_EQ(ES.Auss0, 10u);
    EXPECT_EQ(ES.Auss1, 100u);
}

}  // namespace
