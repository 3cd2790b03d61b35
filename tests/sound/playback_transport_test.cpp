// Abspielen: rate settings, device and engine choice, Repeat, and the state
// a play command leaves behind.
#include <array>

#include "machine/mouse_driver.h"
#include "sound/engines.h"
#include "sound/transport.h"
#include "tests/sound/playback_fixture.h"

namespace {

using PlaybackTransportTest = PlaybackTest;

TEST_F(PlaybackTransportTest, RateSettings)
{
    struct {
        uint8_t device;
        uint32_t rate;
        uint8_t stereo;
        uint32_t period;
        uint8_t time_constant;
        uint8_t low_speed;
        uint8_t colour_step;
    } cases[] = {
        {DeviceSBPro, 12000, 0, 99, 173, 1, 2},
        {DeviceSBPro, 22000, 0, 54, 211, 1, 2},
        {DeviceSBPro, 22999, 0, 51, 213, 1, 1},  // the highest normal-speed rate
        {DeviceSBPro, 23000, 0, 51, 212, 0, 1},  // 65536 - 256e6 / 23000 = 54406
        {DeviceSBPro, 44100, 0, 27, 233, 0, 1},
        {DeviceSBPro, 22050, 1, 54, 233, 0, 1},  // stereo: always high speed, per channel
        {DeviceSB1, 23000, 0, 51, 213, 1, 1},    // V1: normal speed whatever the rate
        {DeviceSB1, 44100, 0, 27, 234, 1, 1},
        {DeviceSB2, 23000, 0, 51, 212, 0, 1},
        {DeviceSBPro, 2000, 0, 596, 12, 1, 2},  // 256 - 500 wraps to 12
        {DeviceSBPro, 100000, 0, 11, 246, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "device " << int(c.device) << ", " << c.rate << " Hz, stereo "
                                        << int(c.stereo));
        ES.OUTsound = c.device;
        ES.OutDMA = 0;
        ES.PlaySpeed = c.rate;
        ES.Stereo = c.stereo;
        Abspielen(ES.VOCp, ES.VOCp + 4);
        EXPECT_EQ(TimerPeriod(), c.period);
        EXPECT_EQ(ES.HighSpeedVar, c.time_constant);
        EXPECT_EQ(ES.LowSpeed, c.low_speed);
        EXPECT_EQ(ES.ColorDif, c.colour_step);
        EXPECT_EQ(ES.ColorCycleVal, 2);
    }
}

TEST_F(PlaybackTransportTest, ShortRangesOnlySwitchTheSpeakerOn)
{
    struct {
        uint8_t device;
        const char* speaker;
    } cases[] = {{DeviceSBPro, "1"}, {DeviceSB1, "1"}, {DeviceSB2, "0"}, {DeviceNone, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.device));
        SB_speaker(0);
        ES.OUTsound = c.device;
        ES.ColorCycleVal = 20;
        draw(5, 5, 12);
        const double start_ms = NowMs();
        Abspielen(ES.VOCp + 100, ES.VOCp + 103);
        EXPECT_EQ(Fact("hw.speaker"), c.speaker);
        EXPECT_EQ(ES.ColorCycleVal, 2);
        EXPECT_TRUE(log_.samples.empty());
        EXPECT_EQ(Pixel(5, 5), 12) << "the view was not to be redrawn";
        EXPECT_LT(NowMs() - start_ms, 0.1);
    }
    // A reversed range is not played either.
    Abspielen(ES.VOCp + 200, ES.VOCp + 100);
    EXPECT_TRUE(log_.samples.empty());
}

// With the converter as output, or without a usable DMA block, the DMA
// setting plays by processor: every byte at the timer period.
TEST_F(PlaybackTransportTest, DmaSettingWithoutDmaPlaysByProcessor)
{
    struct {
        const char* what;
        uint8_t device;
        uint8_t block_valid;
    } cases[] = {{"D/A converter", DevicePort, 1}, {"no DMA block", DeviceSBPro, 0}};
    FillRamp(0, 3000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log_.samples.clear();
        ES.OUTsound = c.device;
        ES.OutDMA = 1;
        ES.DMABlockValid = c.block_valid;
        Abspielen(ES.VOCp, ES.VOCp + 3000);
        EXPECT_EQ(log_.values(), Bytes(0, 3000));
        const std::vector<double> ticks = SpacingTicks();
        EXPECT_GE(*std::min_element(ticks.begin(), ticks.end()), 98.0);
        EXPECT_EQ(Fact("hw.dma.count"), "0") << "the DMA channel was never programmed";
    }
}

// Repeat plays pass after pass until the left Ctrl key is held at the end
// of one; a processor pass stops at the next sweep, a DMA pass at once.
TEST_F(PlaybackTransportTest, RepeatPlaysUntilTheLeftCtrlKey)
{
    struct {
        const char* what;
        uint8_t dma;
        uint32_t rate;
    } cases[] = {{"processor", 0, 100000}, {"DMA", 1, 44100}};
    const uint32_t length = 3000;
    FillRamp(500, 500 + length);  // values up to 250
    const uint8_t marker[] = {255, 0, 255};
    std::copy(marker, marker + 3, ES.VOCp + 500);
    ES.Repeat = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log_.samples.clear();
        ES.OutDMA = c.dma;
        ES.PlaySpeed = c.rate;
        const double press_ms = NowMs() + 400;
        CtrlAt(press_ms);
        Abspielen(ES.VOCp + 500, ES.VOCp + 500 + length);
        CtrlAt(NowMs(), false);
        // Split what was heard where the marker starts a pass again.
        const std::vector<uint8_t> heard = log_.values();
        std::vector<size_t> starts;
        for (size_t i = 0; i + 3 <= heard.size(); ++i)
            if (std::equal(marker, marker + 3, heard.begin() + i)) starts.push_back(i);
        ASSERT_GE(starts.size(), 3u);
        ASSERT_EQ(starts.front(), 0u);
        starts.push_back(heard.size());
        for (size_t k = 0; k + 1 < starts.size(); ++k) {
            const auto n = static_cast<uint32_t>(starts[k + 1] - starts[k]);
            const std::vector<uint8_t> pass(heard.begin() + starts[k], heard.begin() + starts[k + 1]);
            EXPECT_EQ(pass, Bytes(500, 500 + n)) << "pass " << k;
            if (k + 2 < starts.size()) {
                EXPECT_GE(n, c.dma ? length - 2 * 640 : length) << "pass " << k;
            }
        }
        // Until the key: it stops a pass, or ends the loop between two passes.
        const double last_ms = log_.samples.back().t_ns / 1e6;
        EXPECT_GT(last_ms, press_ms - 40);
        EXPECT_LT(last_ms, press_ms + 10);
    }
}

TEST_F(PlaybackTransportTest, AfterwardsTheViewAndPanelAreBackAndThePointerShown)
{
    FillRamp(0, 20000);
    ES.Auss0 = 1000;
    ES.Auss1 = 5000;
    ES.Zoom[1][0] = 20000;
    machine_->mouse().show();  // as the main loop leaves it
    for (uint8_t dma : {0, 1}) {
        SCOPED_TRACE(int(dma));
        ES.OutDMA = dma;
        Abspielen(ES.VOCp, ES.VOCp + 20000);
        EXPECT_EQ(machine_->vga().dac(2), (std::array<uint8_t, 3>{63, 63, 63}));
        EXPECT_TRUE(machine_->mouse().visible());
        // The marked area is back in bit plane 2 of its columns (50 + 1000 / 31).
        EXPECT_EQ(Pixel(100, 0) & 4, 4);
        EXPECT_EQ(Pixel(300, 0) & 4, 0);
    }
}

}  // namespace
