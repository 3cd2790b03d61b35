// Processor recording through the DSP's direct input and the A/D port:
// every sample at the timer period, the stop key, the trace and the state
// the recorders leave behind; and the rate settings of Digital.
#include "tests/sound/record_fixture.h"

namespace {

constexpr double PollTicks = 3 * machine::Pit::PitHz / 1e6;  // one timer poll: three bus cycles

// The helpers read input_.taken, which ChosenInput appends to on every sample the recorder asks
// for, so they see exactly what was taken and in what order.
class RecordCpuTest : public RecordTest {
protected:
    // Each sample the input gives is one more than the last.
    void CountingInput()
    {
        // The value is the count of samples taken so far modulo 251: 0, 1, 2 … 250, then 0 again,
        // so each stored byte can be matched to its place in the log.
        input_.signal
            = [this](int64_t, machine::AudioChannel) { return static_cast<uint8_t>(input_.taken.size() % 251); };
    }

    std::vector<uint8_t> TakenValues() const
    {
        std::vector<uint8_t> values;
        for (const TakenSample& s : input_.taken) values.push_back(s.value);
        return values;
    }

    std::vector<double> SpacingTicks() const
    {
        // Each gap between neighbouring samples, in nanoseconds, is turned into timer ticks as gap
        // * PitHz / 1e9.
        std::vector<double> ticks;
        for (size_t i = 1; i < input_.taken.size(); ++i)
            ticks.push_back((input_.taken[i].t_ns - input_.taken[i - 1].t_ns) * machine::Pit::PitHz / 1e9);
        return ticks;
    }
};

TEST_F(RecordCpuTest, StoresEverySampleTakenAtTheTimerPeriod)
{
    struct {
        const char* what;
        uint8_t device;
        uint8_t mode;  // InpDMA: with the A/D port 1 is the small-box display
        uint32_t rate;
        uint16_t period;
    } cases[] = {
        // clang-format off
        {"DSP", DeviceSBPro, 0, 12000, 99},   {"DSP", DeviceSBPro, 0, 22050, 54},
        {"A/D", DevicePort, 0, 12000, 99},    {"A/D", DevicePort, 0, 100000, 11},
        // clang-format on
        {"A/D box", DevicePort, 1, 22050, 54},
        {"DSP of a V2", DeviceSB2, 0, 12000, 99},
    };
    CountingInput();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " at " << c.rate << " Hz");
        input_.taken.clear();
        ES.INsound = c.device;
        ES.InpDMA = c.mode;
        ES.PlaySpeed = c.rate;
        ES.VOClast = 0;
        // The period is asserted first; a wrong period would make the spacing checks below
        // meaningless, and ASSERT leaves the test at the first case that differs.
        ASSERT_EQ(TimerPeriod(), c.period);
        // With VOClast at 0 below the range, a complete recording lifts it to the range's end.
        Digital(1000, 5000);
        EXPECT_EQ(ES.VOClast, 5000u);
        ASSERT_EQ(input_.taken.size(), 4000u);
        EXPECT_EQ(Bytes(1000, 5000), TakenValues());
        const std::vector<double> ticks = SpacingTicks();
        // A gap may fall short of the period by one tick and exceed it by one poll plus one tick,
        // e.g. from 98 to about 99 + PollTicks + 1 at period 99.
        EXPECT_GE(*std::min_element(ticks.begin(), ticks.end()), c.period - 1.0);
        EXPECT_LE(*std::max_element(ticks.begin(), ticks.end()), c.period + PollTicks + 1.0);
        // Only bytes from the range's end on are checked; nothing may be written past it.
        EXPECT_TRUE(All(5000, EditBytes, Untouched));
    }
}

// The key is looked at once a sweep: 638 samples, 159 in the small box.
TEST_F(RecordCpuTest, LeftCtrlStopsAtASweepStartAndTheCountIsWhatWasStored)
{
    struct {
        const char* what;
        uint8_t device;
        uint8_t mode;
        uint32_t sweep;
    } cases[] = {{"DSP", DeviceSBPro, 0, 638}, {"A/D", DevicePort, 0, 638}, {"A/D box", DevicePort, 1, 159}};
    CountingInput();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case records into the same buffer, so it is refilled before the past-the-count
        // check below.
        std::fill(ES.VOCp, ES.VOCp + EditBytes, Untouched);
        // The key left down by the previous case is released first, or the recording would stop at
        // its first sweep.
        machine_->post_key(machine::PcKey::LeftCtrl, false);
        input_.taken.clear();
        ES.INsound = c.device;
        ES.InpDMA = c.mode;
        ES.VOClast = 0;
        CtrlAt(NowMs() + 500);
        Digital(0, 150000);
        const uint32_t n = ES.VOClast;
        // At the fixture's 10000 Hz, (500 − 55) ms gives 4450 samples, allowed to be two sweeps
        // off, e.g. ±1276 for a 638-sample sweep.
        EXPECT_NEAR(n, (500 - 55) * 10.0, 2.0 * c.sweep);
        EXPECT_EQ(n % c.sweep, 0u);
        EXPECT_EQ(input_.taken.size(), n);
        EXPECT_EQ(Bytes(0, n), TakenValues());
        EXPECT_TRUE(All(n, EditBytes, Untouched));
    }
}

TEST_F(RecordCpuTest, StopsAtTheEndOfTheEditBuffer)
{
    ES.InpDMA = 0;
    // Only the last 300 bytes are recorded, so exactly 300 samples and VOClast at the buffer's end
    // show that the recorder stops there.
    Digital(EditBytes - 300, EditBytes);
    EXPECT_EQ(ES.VOClast, EditBytes);
    EXPECT_EQ(input_.taken.size(), 300u);
}

TEST_F(RecordCpuTest, LeavesTheMachineAsTheRecordingFinishes)
{
    for (const auto recorder : {SB_digi0, AD_digi0, AD_digi1}) {
        // Each recorder is called directly with period 99 and returns the number of bytes stored.
        EXPECT_EQ(recorder(ES.VOCp, ES.VOCp + 700, 99), 700u);
        EXPECT_EQ(Fact("hw.pic.mask"), "0");
        EXPECT_EQ(machine_->pit().reload(0), 0xFFFFu);
        EXPECT_EQ(machine_->vga().map_mask(), AllPlanes);
        EXPECT_EQ(machine_->vga().graphics_register(1), 0) << "enable set/reset";
        EXPECT_EQ(machine_->vga().graphics_register(5), 0) << "write mode";
        EXPECT_EQ(machine_->vga().graphics_register(8), 0xFF) << "bit mask";
        EXPECT_EQ(Pixel(639, 479), 0);
    }
}

// Full screen: sample values as rows from column 1, colour 12; the second
// sweep erases the first one's dots column by column. Small box: rows
// 260 + value / 2 in columns 480..638, and the box cleared at the end.
TEST_F(RecordCpuTest, DrawsTheTraceOrClearsTheBox)
{
    // The first 638 samples are 20 and the rest 200, so the first sweep draws at row 20 and the
    // second at row 200.
    input_.signal = [this](int64_t, machine::AudioChannel) { return uint8_t(input_.taken.size() < 638 ? 20 : 200); };
    EXPECT_EQ(AD_digi0(ES.VOCp, ES.VOCp + 1000, 11), 1000u);
    // 1000 − 638 = 362: columns 1..362 carry the second sweep's dots, with the first sweep's
    // erased; columns 363..638 still show the first sweep.
    const int second_sweep = 1000 - 638;
    for (int x = 1; x <= 638; ++x) {
        ASSERT_EQ(Pixel(x, 200), x <= second_sweep ? 12 : 0) << x;
        ASSERT_EQ(Pixel(x, 20), x <= second_sweep ? 0 : 12) << x;
    }
    GraphLoesch(1);
    for (int x = 480; x < 640; ++x)
        for (int y = 260; y <= 419; y += 53) draw(static_cast<uint16_t>(x), static_cast<uint16_t>(y), 9);
    EXPECT_EQ(AD_digi1(ES.VOCp, ES.VOCp + 1000, 11), 1000u);
    for (int x = 0; x < 640; ++x)
        for (int y = 250; y < 430; ++y) ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;
}

TEST_F(RecordCpuTest, DigitalChoosesTheDspRateSettings)
{
    struct {
        uint8_t device;
        uint8_t stereo;
        uint32_t rate;
        uint8_t low_speed;
        uint8_t time_constant;
    } cases[] = {
        {DeviceSBPro, 0, 12000, 1, 173}, {DeviceSBPro, 0, 22999, 1, 213}, {DeviceSBPro, 0, 23000, 0, 212},
        {DeviceSB2, 0, 12999, 1, 180},   {DeviceSB2, 0, 13000, 0, 179},   {DeviceSB1, 0, 44100, 1, 234},
        {DeviceSBPro, 1, 22050, 0, 233}, {DeviceSBPro, 0, 2000, 1, 12},
    };
    // InpDMA 0 makes Digital record by processor; ten bytes keep each case short.
    ES.InpDMA = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "device " << int(c.device) << (c.stereo ? " stereo" : " mono") << " at "
                                        << c.rate);
        ES.INsound = c.device;
        ES.Stereo = c.stereo;
        ES.PlaySpeed = c.rate;
        Digital(0, 10);
        EXPECT_EQ(ES.LowSpeed, c.low_speed);
        EXPECT_EQ(ES.HighSpeedVar, c.time_constant);
        // For 23000 Hz on the Pro: 65536 − 256000000 / 23000 = 54406, high byte 212, while 22999
        // Hz keeps normal speed with 213; the V2 switches at 13000 Hz instead.
        EXPECT_EQ(ES.ColorDif, c.rate > 22000 ? 1 : 2);
    }
}

TEST_F(RecordCpuTest, NothingHappensWithoutAnInputDeviceOrAnEmptyRange)
{
    struct {
        uint8_t device;
        uint32_t start, end;
    } cases[] = {{DeviceNone, 0, 1000},
                 {DeviceSBPro, 500, 500},
                 {DeviceSBPro, 600, 500},
                 {DeviceSBPro, EditBytes, EditBytes + 10}};
    for (const auto& c : cases) {
        ES.INsound = c.device;
        ES.VOClast = 0;
        Digital(c.start, c.end);
        EXPECT_EQ(ES.VOClast, 0u);
        EXPECT_TRUE(input_.taken.empty());
    }
    EXPECT_TRUE(All(0, EditBytes, Untouched));
}

}  // namespace
