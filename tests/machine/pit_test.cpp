// The 8254 timer as the CPU-timed engines use it, and the interrupt mask.
#include <gtest/gtest.h>

#include <functional>

#include "machine/pit.h"
#include "tests/machine/virtual_pc.h"

namespace machine {
namespace {

constexpr uint16_t Channel0 = 0x40, Command = 0x43;
constexpr int64_t Access = Pit::AccessNs;  // one access to the timer's ports

class PitTest : public ::testing::Test {
protected:
    test::VirtualPc pc;
    Machine& m = *pc;

    // Channel 0 as a rate generator with the given reload; returns the
    // machine time at which counting started: the high byte's write. An
    // access happens at the clock's time and then takes its bus cycle.
    int64_t program(uint16_t reload)
    {
        m.out8(Command, 0x34);
        m.out8(Channel0, static_cast<uint8_t>(reload));
        int64_t loaded = m.clock().now_ns();
        m.out8(Channel0, static_cast<uint8_t>(reload >> 8));
        return loaded;
    }
    uint16_t latched_count()
    {
        m.out8(Command, 0x00);
        uint8_t low = m.in8(Channel0);
        return static_cast<uint16_t>(low | m.in8(Channel0) << 8);
    }
    // The count a rate generator with this reload shows t_ns after loading.
    static uint16_t expected(uint32_t reload, int64_t t_ns)
    {
        return static_cast<uint16_t>(reload - Pit::ticks_in(t_ns) % reload);
    }
};

TEST(PitTicks, ExactForLongRuns)
{
    EXPECT_EQ(Pit::ticks_in(1'000'000'000), 1193182);
    EXPECT_EQ(Pit::ticks_in(838), 0);  // one tick lasts 838.1 ns
    EXPECT_EQ(Pit::ticks_in(839), 1);
    const int64_t ten_hours = 36'000'000'000'000;
    EXPECT_EQ(Pit::ticks_in(ten_hours), 36000 * int64_t{1193182});
    EXPECT_EQ(Pit::ticks_in(ten_hours + 839), 36000 * int64_t{1193182} + 1);
}

TEST_F(PitTest, LatchedCountFollowsMachineTime)
{
    int64_t loaded = program(0xFFFF);
    m.clock().advance_ns(1'000'000);
    int64_t latch_time = m.clock().now_ns();
    uint16_t count = latched_count();
    // 1 ms and the access of the high byte: 1,000,250 ns = 1193 ticks.
    EXPECT_EQ(latch_time - loaded, 1'000'000 + Access);
    EXPECT_EQ(count, 0xFFFF - 1193);
    EXPECT_EQ(count, expected(0xFFFF, latch_time - loaded));
}

TEST_F(PitTest, LatchFreezesTheCountUntilBothBytesAreRead)
{
    int64_t loaded = program(0xFFFF);
    m.clock().advance_ns(5'000'000);
    m.out8(Command, 0x00);
    uint16_t frozen = expected(0xFFFF, m.clock().now_ns() - Access - loaded);
    m.clock().advance_ns(3'000'000);
    m.out8(Command, 0x00);  // a second latch before reading changes nothing
    uint8_t low = m.in8(Channel0);
    uint8_t high = m.in8(Channel0);
    EXPECT_EQ(low | high << 8, frozen);

    // Unlatched reads are live: the high byte is read an access later.
    int64_t t = m.clock().now_ns();
    low = m.in8(Channel0);
    high = m.in8(Channel0);
    EXPECT_EQ(low, static_cast<uint8_t>(expected(0xFFFF, t - loaded)));
    EXPECT_EQ(high, expected(0xFFFF, t + Access - loaded) >> 8);
}

TEST_F(PitTest, CounterReloadsAfterReachingOne)
{
    int64_t loaded = program(100);
    m.clock().advance_to_ns(loaded + 83'000);  // 99 ticks: the count is 1
    EXPECT_EQ(m.pit().count(0), 1);
    m.clock().advance_to_ns(loaded + 84'000);  // 100 ticks: back to the reload
    EXPECT_EQ(m.pit().count(0), 100);
}

TEST_F(PitTest, ReloadZeroCounts65536Ticks)
{
    int64_t loaded = program(0);
    EXPECT_EQ(m.pit().reload(0), 0x10000u);
    EXPECT_EQ(m.pit().count(0), 0) << "less than a tick after the load (the access)";
    const int64_t full_turn_ns = (0x10000 * 1'000'000'000LL + Pit::PitHz - 1) / Pit::PitHz;
    m.clock().advance_to_ns(loaded + full_turn_ns - 1);
    EXPECT_EQ(m.pit().count(0), 1);
    m.clock().advance_to_ns(loaded + full_turn_ns);
    EXPECT_EQ(m.pit().count(0), 0) << "65536 reads as 0";
}

// The engines' first sample waits for the fresh counter to fall to 500:
// about 54.5 ms of machine time however the polling is spaced.
TEST_F(PitTest, PollingLoopWaitsTheTimersTime)
{
    program(0xFFFF);
    int64_t start = m.clock().now_ns();
    int polls = 0;
    while (latched_count() > 500) ++polls;
    int64_t waited = m.clock().now_ns() - start;
    const int64_t until_500 = (0xFFFF - 500) * 1'000'000'000LL / Pit::PitHz;
    EXPECT_GE(waited, until_500);
    // A poll (three accesses) is shorter than a tick: the wait ends within
    // a tick of the count's step to 500.
    EXPECT_LT(waited, until_500 + 1'000'000'000LL / Pit::PitHz + 3 * Access);
    EXPECT_GT(polls, 60000);
}

// A program pacing itself by the timer: it waits until `period` ticks have
// passed since the count that ended its previous wait, and does some other
// work between waits. Virtual time lets a wait that keeps its length jump
// to shortly before its end; the counts that end the waits stay exact.
class TimerWaits : public PitTest {
protected:
    uint16_t last = 0;

    static uint16_t ticks_between(uint16_t earlier, uint16_t later)
    {
        return static_cast<uint16_t>(earlier >= later ? earlier - later : earlier + 0xFFFF - later);
    }
    // Returns the polls the wait took; `also` runs in every poll.
    int wait(
        uint16_t period, const std::function<void()>& also = [] {})
    {
        int polls = 0;
        uint16_t count;
        do {
            also();
            count = latched_count();
            ++polls;
        } while (ticks_between(last, count) < period);
        EXPECT_EQ(ticks_between(last, count), period) << "a poll is shorter than a tick";
        last = count;
        m.out8(0x3CE, 8);  // the work between samples
        return polls;
    }
};

TEST_F(TimerWaits, SteadyWaitsJumpToNearTheirEnd)
{
    program(0xFFFF);
    last = 0xFFFF;
    // The lengths of waits 1 to 3 are learned (the first has no start).
    for (int i = 0; i < 4; ++i) EXPECT_GT(wait(99), 100) << "wait " << i;
    // A poll before the jump, then from two ticks short of the end.
    for (int i = 0; i < 100; ++i) ASSERT_LE(wait(99), 5) << i;
}

TEST_F(TimerWaits, NoJumpWhenTheLoopDoesMoreThanPoll)
{
    program(0xFFFF);
    last = 0xFFFF;
    for (int i = 0; i < 10; ++i) EXPECT_GT(wait(99, [&] { m.low_read8(0x417); }), 100) << i;
}

TEST_F(TimerWaits, ProgrammingTheChannelForgetsTheLength)
{
    program(0xFFFF);
    last = 0xFFFF;
    for (int i = 0; i < 8; ++i) wait(99);
    program(0xFFFF);
    last = 0xFFFF;
    for (int i = 0; i < 4; ++i) EXPECT_GT(wait(40), 40) << i;
}

TEST(PicTest, MaskReadsBackAndCommandsAreAccepted)
{
    test::VirtualPc pc;
    EXPECT_EQ(pc->in8(0x21), 0xB8);
    pc->out8(0x21, 0xFD);
    pc->out8(0x20, 0x20);  // end of interrupt
    EXPECT_EQ(pc->in8(0x21), 0xFD);
    EXPECT_EQ(pc->in8(0x20), 0x00);
    Facts facts;
    pc->hardware_facts(facts);
    EXPECT_NE(std::find(facts.begin(), facts.end(), std::pair<std::string, std::string>("hw.pic.mask", "253")),
              facts.end());
}

}  // namespace
}  // namespace machine
