// Virtual time: a loop that only polls steady ports of the sound hardware
// (and a byte of memory) while a DMA block plays passes whole rounds in one
// step. Each loop below runs on a machine and on the bare devices, read one
// by one; both must end at the same moment with the same devices, having
// heard the same samples, while the machine went round far fewer times.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "machine/memory.h"
#include "machine/sound/sound_hardware.h"
#include "machine/steady_poll_skip.h"
#include "tests/machine/sound/sound_rig.h"
#include "tests/machine/virtual_pc.h"

namespace machine {
namespace {

constexpr uint16_t CountPort = 0x03;        // channel 1's current count
constexpr uint16_t Channel3Address = 0x06;  // an idle channel's address register
constexpr uint16_t DspWriteStatus = 0x22C;
constexpr uint16_t DspReadStatus = 0x22E;  // a read acknowledges the interrupt
constexpr uint16_t UnusedPort = 0x80;
constexpr uint32_t KeyFlags = Memory::KeyFlags1;
constexpr uint8_t LeftCtrl = 0x01;
constexpr uint16_t BlockBytes = 3000;
constexpr uint8_t TimeConstant = 211;  // 45 us a byte

// One access of a round of the loop.
struct Access {
    enum class Kind { In, Peek, Out } kind;
    uint32_t where;
};
constexpr Access In(uint16_t port) { return {Access::Kind::In, port}; }
constexpr Access Peek(uint32_t address) { return {Access::Kind::Peek, address}; }
constexpr Access Out(uint16_t port) { return {Access::Kind::Out, port}; }

using Answers = std::vector<uint8_t>;  // what one round read, in order

struct PollCase {
    std::string name;
    std::vector<Access> round;
    std::function<bool(const Answers&)> done;  // the loop ends after this round
    int64_t deadline_ns = 0;                   // sets the left Ctrl flag; 0: none
    bool skips = true;
};

uint16_t Word(const Answers& a, size_t low) { return static_cast<uint16_t>(a[low] | a[low + 1] << 8); }

const std::vector<PollCase>& Cases()
{
    static const std::vector<PollCase> cases = {
        {"LowThenHighByte", {In(CountPort), In(CountPort)}, [](const Answers& a) { return Word(a, 0) < 1000; }},
        {"LowByteAloneTurnsTheFlipFlopEachRound", {In(CountPort)}, [](const Answers& a) { return a[0] == 0x05; }},
        {"TwoReadingsAndTheKeyFlags",
         {Peek(KeyFlags), In(CountPort), In(CountPort), In(CountPort), In(CountPort)},
         [](const Answers& a) { return (a[0] & LeftCtrl) || Word(a, 3) < 700; }},
        {"DeadlineFallsInsideASkip",
         {In(CountPort), In(CountPort), Peek(KeyFlags)},
         [](const Answers& a) { return a[2] & LeftCtrl; },
         30'000'500},
        {"OddRoundOfEqualBytesUntilTheDeadline",
         {In(Channel3Address), Peek(KeyFlags)},
         [](const Answers& a) { return a[1] & LeftCtrl; },
         20'000'300},
        {"BlockEndRaisesTheInterrupt",
         {In(CountPort), Peek(KeyFlags), In(CountPort)},
         [](const Answers& a) { return (a[0] | a[2] << 8) == 0xFFFF; }},
        {"ADspStatusReadInTheRoundGetsNoSkip",
         {In(DspReadStatus), In(CountPort), In(CountPort)},
         [](const Answers& a) { return Word(a, 1) == 0xFFFF; },
         0,
         false},
        {"AWriteInTheRoundGetsNoSkip",
         {In(CountPort), In(CountPort), Out(UnusedPort)},
         [](const Answers& a) { return Word(a, 0) < 2000; },
         0,
         false},
    };
    return cases;
}

// How a loop ended.
struct Outcome {
    int64_t now_ns;
    uint8_t next_count_byte;  // the count byte the flip-flop selects next
    bool irq_pending;
    std::vector<sound_test::Heard> heard;
    long rounds;
};

// The loop on the machine; a driver sets the flag at the deadline.
class OnMachine final : public Driver {
public:
    explicit OnMachine(int64_t deadline_ns)
        : machine_(options(), &heard_, nullptr)
    {
        machine_.set_driver(this);
        if (deadline_ns > 0) machine_.set_deadline(deadline_ns);
    }
    void on_input_poll() override { }
    void on_deadline() override { machine_.memory().write(KeyFlags, LeftCtrl); }

    uint8_t in(uint16_t port) { return machine_.in8(port); }
    void out(uint16_t port, uint8_t value) { machine_.out8(port, value); }
    uint8_t peek(uint32_t address) { return machine_.low_read8(address); }
    Memory& memory() { return machine_.memory(); }
    int64_t now_ns() { return machine_.clock().now_ns(); }
    bool irq_pending() { return machine_.sound().irq_pending(); }
    const std::vector<sound_test::Heard>& heard() const { return heard_.heard; }

private:
    Options options()
    {
        Options o;
        o.virtual_time = true;
        o.start_directory = folder_.directory.string();
        return o;
    }
    test::VirtualPc folder_;  // for its directory
    sound_test::RecordingOut heard_;
    Machine machine_;
};

// The same on the bare devices, every read in its bus cycle.
class OneByOne {
public:
    explicit OneByOne(int64_t deadline_ns)
        : deadline_ns_(deadline_ns)
    {
    }

    uint8_t in(uint16_t port)
    {
        const uint8_t value = rig_.in(port);
        if (deadline_ns_ > 0 && rig_.clock.now_ns() >= deadline_ns_) {
            rig_.memory.write(KeyFlags, LeftCtrl);
            deadline_ns_ = 0;
        }
        return value;
    }
    void out(uint16_t port, uint8_t value) { rig_.out(port, value); }
    uint8_t peek(uint32_t address)
    {
        uint8_t value = 0;
        rig_.hw->read_memory(&value, address, 1);
        return value;
    }
    Memory& memory() { return rig_.memory; }
    int64_t now_ns() { return rig_.clock.now_ns(); }
    bool irq_pending() const { return rig_.hw->irq_pending(); }
    const std::vector<sound_test::Heard>& heard() const { return rig_.sound.heard; }

private:
    sound_test::Rig rig_;
    int64_t deadline_ns_;
};

// Channel 1 plays a ramp of BlockBytes from the DMA block; channel 3's
// address register holds 0x4242.
template <class Pc>
void StartBlock(Pc& pc)
{
    for (uint32_t i = 0; i < BlockBytes; ++i) pc.memory().write(sound_test::BlockAddress + i, static_cast<uint8_t>(i));
    const uint16_t count = BlockBytes - 1;
    for (auto [port, value] :
         std::initializer_list<std::pair<uint16_t, uint8_t>>{{0x0A, 5},
                                                             {0x0C, 0},
                                                             {0x0B, 0x49},
                                                             {0x02, 0},
                                                             {0x02, 0},
                                                             {0x83, 9},
                                                             {0x03, static_cast<uint8_t>(count)},
                                                             {0x03, static_cast<uint8_t>(count >> 8)},
                                                             {0x0A, 1},
                                                             {Channel3Address, 0x42},
                                                             {Channel3Address, 0x42}})
        pc.out(port, value);
    for (uint8_t value :
         {uint8_t{0x40}, TimeConstant, uint8_t{0x14}, static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)}) {
        while (pc.in(DspWriteStatus)&0x80) {
        }
        pc.out(DspWriteStatus, value);
    }
}

template <class Pc>
Outcome RunLoop(Pc& pc, const PollCase& c)
{
    StartBlock(pc);
    Answers answers(c.round.size());
    long rounds = 0;
    do {
        for (size_t i = 0; i < c.round.size(); ++i) {
            const Access& a = c.round[i];
            switch (a.kind) {
            case Access::Kind::In: answers[i] = pc.in(static_cast<uint16_t>(a.where)); break;
            case Access::Kind::Peek: answers[i] = pc.peek(a.where); break;
            case Access::Kind::Out: pc.out(static_cast<uint16_t>(a.where), 0); break;
            }
        }
        ++rounds;
    } while (!c.done(answers));
    const int64_t now = pc.now_ns();
    return {now, pc.in(CountPort), pc.irq_pending(), pc.heard(), rounds};
}

void ExpectSameHeard(const std::vector<sound_test::Heard>& skipped, const std::vector<sound_test::Heard>& each)
{
    ASSERT_EQ(skipped.size(), each.size());
    for (size_t i = 0; i < each.size(); ++i) {
        EXPECT_EQ(skipped[i].t_ns, each[i].t_ns) << "sample " << i;
        EXPECT_EQ(skipped[i].value, each[i].value) << "sample " << i;
    }
}

class SteadyPolls : public testing::TestWithParam<size_t> { };

TEST_P(SteadyPolls, EndAsEveryReadOneByOne)
{
    const PollCase& c = Cases()[GetParam()];
    OnMachine machine(c.deadline_ns);
    OneByOne devices(c.deadline_ns);
    const Outcome skipped = RunLoop(machine, c);
    const Outcome each = RunLoop(devices, c);

    ASSERT_GT(each.rounds, 1000) << "the loop waits a while";
    EXPECT_EQ(skipped.now_ns, each.now_ns);
    EXPECT_EQ(skipped.next_count_byte, each.next_count_byte) << "count and flip-flop";
    EXPECT_EQ(skipped.irq_pending, each.irq_pending);
    ExpectSameHeard(skipped.heard, each.heard);
    if (c.skips) EXPECT_LT(skipped.rounds * 4, each.rounds) << "rounds passed in steps";
    else EXPECT_EQ(skipped.rounds, each.rounds);
}

// A round that reads a two-byte register once turns its flip-flop: after
// an odd number of skipped rounds it is read once more. A round that reads
// it twice leaves the flip-flop as it was.
TEST(SteadyPollSkip, OnlyARoundThatReadsAPortOddlyIsReadAgain)
{
    const auto reads_again = [](const std::vector<Answers>& round_answers) {
        SteadyPollSkip skip;
        int64_t t = 0;
        const auto far = [] { return int64_t{1'000'000'000}; };
        for (int read = 0; read < 200; ++read) {
            skip.memory_read(KeyFlags, 0);
            for (uint8_t answer : round_answers[read % round_answers.size()]) {
                const int64_t rounds = skip.port_read(Channel3Address, answer, t, 1000, far);
                t += 1000;
                if (rounds == 0) continue;
                int again = 0;
                skip.read_round([&again](uint16_t port) { again += port == Channel3Address; });
                return again;
            }
        }
        return -1;  // no skip
    };
    EXPECT_EQ(reads_again({{0x42}}), 1) << "one read a round";
    EXPECT_EQ(reads_again({{0x42, 0x42}}), 0) << "two reads a round";
    EXPECT_EQ(reads_again({{0x42}, {0x17}}), 0) << "bytes that differ: the loop is two rounds long";
}

INSTANTIATE_TEST_SUITE_P(Loops, SteadyPolls, testing::Range<size_t>(0, Cases().size()),
                         [](const testing::TestParamInfo<size_t>& c) { return Cases()[c.param].name; });

}  // namespace
}  // namespace machine
