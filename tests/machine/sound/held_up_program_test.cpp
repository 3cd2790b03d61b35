// The window's program thread held up by the host between two of its
// accesses (here the test's thread sleeps there, as a busy host would keep
// it descheduled). The program's time stands still through the hold, up to
// how far the output runs behind the machine: a DMA block it starts late
// follows the previous one without a gap, and samples it paces by the
// timer keep their spacing; afterwards its timer waits work the lag off.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include <unistd.h>

#include "machine/machine.h"
#include "machine/pit.h"
#include "machine/program_lag.h"
#include "tests/held_up.h"
#include "tests/machine/sound/sound_rig.h"

namespace {

using sound_test::BlockAddress;

constexpr uint16_t Base = 0x220;
constexpr uint16_t DaPort = 0x378;
constexpr uint8_t TimeConstant = 156;  // 100 us a byte
constexpr int64_t BytePeriodNs = 100'000;
constexpr uint32_t Bytes = 1000;             // 100 ms a block
constexpr uint16_t SamplePeriodTicks = 119;  // 10,000 samples a second by the timer
// A third of the longest lag: on a busy host the thread's other hold-ups
// count too.
constexpr auto Hold = std::chrono::milliseconds(4);
// Shorter hiccups of the host than ProgramLag::HeldUpGapNs are not told
// from the program's own work: a sample may come that much late, and the
// next that much early.
constexpr int64_t HiccupNs = machine::ProgramLag::HeldUpGapNs + 2'000;

// An output heard 15 ms behind the machine, as the window's audio device.
class DeviceOut final : public machine::AudioOut {
public:
    void sample(int64_t t_ns, machine::AudioChannel, uint8_t value, float) override { heard.push_back({t_ns, value}); }
    int64_t lead_ns() const override { return 15'000'000; }
    struct Sample {
        int64_t t_ns;
        uint8_t value;
    };
    std::vector<Sample> heard;
};

// A machine in real time, driven from the test's thread as the editor drives it.
class HeldUpProgram : public ::testing::Test {
protected:
    HeldUpProgram()
        : directory(std::filesystem::temp_directory_path() / ("sondax-held-up-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(directory);
        fresh();
    }
    ~HeldUpProgram() override
    {
        pc.reset();
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }

    // A new machine and output, for a run again.
    void fresh()
    {
        pc.reset();
        out.heard.clear();
        machine::Options options;
        options.card = machine::CardModel::Sb2;
        options.start_directory = directory.string();
        options.console = [](const std::string&) {};
        pc = std::make_unique<machine::Machine>(options, &out, nullptr);
    }

    void dsp_write(uint8_t value)
    {
        while (pc->in8(Base + 0xC) & 0x80) {
        }
        pc->out8(Base + 0xC, value);
    }

    // Channel 1 for one block of Bytes, then the DSP's single-cycle output.
    void start_block()
    {
        const uint16_t count = Bytes - 1;
        for (auto [port, value] :
             std::initializer_list<std::pair<uint16_t, uint8_t>>{{0x0A, 5},
                                                                 {0x0C, 0},
                                                                 {0x0B, 0x49},
                                                                 {0x02, BlockAddress & 0xFF},
                                                                 {0x02, (BlockAddress >> 8) & 0xFF},
                                                                 {0x83, BlockAddress >> 16},
                                                                 {0x03, count & 0xFF},
                                                                 {0x03, count >> 8},
                                                                 {0x0A, 1}})
            pc->out8(port, value);
        for (uint8_t value : {uint8_t{0x40}, TimeConstant, uint8_t{0x14}, uint8_t(count & 0xFF), uint8_t(count >> 8)})
            dsp_write(value);
    }

    void wait_for_block_end()
    {
        for (;;) {
            pc->out8(0x0C, 0);
            const uint8_t low = pc->in8(0x03);
            if ((low | pc->in8(0x03) << 8) == 0xFFFF) return;
        }
    }

    uint16_t timer_count()
    {
        pc->out8(0x43, 0x00);
        const uint8_t low = pc->in8(0x40);
        return static_cast<uint16_t>(low | pc->in8(0x40) << 8);
    }

    std::filesystem::path directory;
    DeviceOut out;
    std::unique_ptr<machine::Machine> pc;
};

// A host busier than the test may hold the thread up on its own: what the
// test checks holds while the hold-ups together stay within the longest lag
// (with room for a few more).
constexpr int64_t RoomNs = 3'000'000;
bool WithinTheLongestLag(int64_t held_ns) { return held_ns + RoomNs <= machine::ProgramLag::LongestNs; }
// A run takes a fraction of a second: a busy spell of the host passes
// within a few seconds of them.
constexpr int ShortRunAttempts = 30;

TEST_F(HeldUpProgram, BlockStartedLateFollowsThePreviousWithoutAGap)
{
    std::vector<uint8_t> block(Bytes);
    for (uint32_t i = 0; i < Bytes; ++i) block[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(held_up::RunNotHeldUp(
        [&]() -> std::string {
            fresh();
            pc->low_write(BlockAddress, block.data(), Bytes);
            start_block();
            wait_for_block_end();
            std::this_thread::sleep_for(Hold);  // the host holds the program up as the block ends
            start_block();
            const int64_t restarted_ns = pc->clock().now_ns();
            wait_for_block_end();
            if (out.heard.size() != 2 * Bytes) return "";  // checked below
            const int64_t late_ns = restarted_ns - out.heard[Bytes - 1].t_ns;
            return WithinTheLongestLag(late_ns) ? "" : "held up for " + std::to_string(late_ns) + " ns";
        },
        ShortRunAttempts));

    ASSERT_EQ(out.heard.size(), 2 * Bytes);
    for (size_t i = 1; i < out.heard.size(); ++i) {
        ASSERT_EQ(out.heard[i].value, block[i % Bytes]) << i;
        ASSERT_EQ(out.heard[i].t_ns - out.heard[i - 1].t_ns, BytePeriodNs) << i;
    }
}

TEST_F(HeldUpProgram, TimerPacedSamplesKeepTheirSpacingThroughAHold)
{
    constexpr int Samples = 1000;
    constexpr int HeldAt = 100;
    std::vector<int64_t> lags;  // after each sample
    ASSERT_TRUE(held_up::RunNotHeldUp(
        [&]() -> std::string {
            fresh();
            lags.clear();
            pc->out8(0x43, 0x34);  // channel 0, rate generator, 65536 ticks a round
            pc->out8(0x40, 0x00);
            pc->out8(0x40, 0x00);
            uint16_t last = timer_count();
            std::chrono::nanoseconds held{0};  // the hold as long as the host made it
            for (int i = 0; i < Samples; ++i) {
                for (bool first_look = true;; first_look = false) {
                    const uint16_t count = timer_count();
                    if (static_cast<uint16_t>(last - count) >= SamplePeriodTicks) {
                        last = count;
                        break;
                    }
                    if (i == HeldAt && first_look) {  // held up inside a wait
                        const auto start = std::chrono::steady_clock::now();
                        std::this_thread::sleep_for(Hold);
                        held = std::chrono::steady_clock::now() - start;
                    }
                }
                pc->out8(DaPort, static_cast<uint8_t>(i));
                lags.push_back(pc->clock().program_lag_ns());
            }
            if (WithinTheLongestLag(lags[HeldAt - 1] + held.count())) return "";
            return "held up for " + std::to_string(lags[HeldAt - 1]) + " ns and the hold lasted "
                + std::to_string(held.count()) + " ns";
        },
        ShortRunAttempts));

    ASSERT_EQ(out.heard.size(), static_cast<size_t>(Samples));
    const int64_t period_ns = machine::Pit::ns_of_ticks(SamplePeriodTicks);
    const int64_t spacing = out.heard[HeldAt].t_ns - out.heard[HeldAt - 1].t_ns;
    EXPECT_GE(spacing, period_ns - HiccupNs);
    EXPECT_LE(spacing, period_ns + HiccupNs);
    // The hold stood as lag, and the waits that followed worked it off.
    EXPECT_GE(lags[HeldAt], std::chrono::nanoseconds(Hold).count() / 2);
    EXPECT_LT(*std::min_element(lags.begin() + HeldAt, lags.end()), 20'000);
}

}  // namespace
