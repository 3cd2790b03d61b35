#include "machine/pit.h"

#include <algorithm>

namespace machine {

namespace {

constexpr int64_t NsPerSecond = 1000000000;
constexpr uint32_t FullCount = 0x10000;  // a written count of 0 counts 65536 ticks
constexpr int ChannelShift = 6;          // command bits 6-7: channel (3: read-back, not used here)
constexpr int AccessShift = 4;
constexpr int ModeShift = 1;
constexpr uint8_t ModeBits = 0x07;
constexpr int MemoryRefreshReload = 18;  // what the BIOS loads into channel 1

}  // namespace

Pit::Pit(Clock& clock)
    : clock_(clock)
{
    // As the BIOS leaves it: channel 0 square wave at 18.2 Hz, channel 1
    // paced for memory refresh, channel 2 idle.
    channels_[1].mode = 2;
    channels_[1].reload = MemoryRefreshReload;
}

uint8_t Pit::read(uint16_t port)
{
    if (port == static_cast<uint16_t>(Port::Channel0)) wait_skip_.read();
    else wait_skip_.other();
    switch (static_cast<Port>(port)) {
    case Port::Channel0: return read_count(channels_[0]);
    case Port::Channel1: return read_count(channels_[1]);
    case Port::Channel2: return read_count(channels_[2]);
    case Port::Command: return PortBus::OpenBus;  // write only
    }
    return PortBus::OpenBus;
}

void Pit::write(uint16_t port, uint8_t value)
{
    if (port != static_cast<uint16_t>(Port::Command)) wait_skip_.other();
    switch (static_cast<Port>(port)) {
    case Port::Channel0: write_count(channels_[0], value); break;
    case Port::Channel1: write_count(channels_[1], value); break;
    case Port::Channel2: write_count(channels_[2], value); break;
    case Port::Command: command(value); break;
    }
}

int64_t Pit::ticks_in(int64_t ns) { return ns / NsPerSecond * PitHz + ns % NsPerSecond * PitHz / NsPerSecond; }

int64_t Pit::ns_of_ticks(int64_t ticks)
{
    const int64_t seconds = ticks / PitHz;
    return seconds * NsPerSecond + (ticks % PitHz * NsPerSecond + PitHz - 1) / PitHz;
}

uint16_t Pit::count(int channel) const { return current(channels_[channel]); }

// The counter steps down once a tick from the reload value to 1 and then
// starts again from the reload value; 65536 reads as 0. Programs poll the
// count in tight loops, so the start of the round is kept and moved on by
// a subtraction; a division is needed only after a long time unread.
uint16_t Pit::current(const Channel& channel) const
{
    const int64_t ticks = std::max<int64_t>(0, ticks_in(clock_.program_now_ns() - channel.loaded_ns));
    int64_t into_round = ticks - channel.round_ticks;
    if (into_round < 0 || into_round >= 2 * int64_t{channel.reload}) {
        channel.round_ticks = ticks - ticks % channel.reload;
    } else if (into_round >= channel.reload) {
        channel.round_ticks += channel.reload;
    }
    into_round = ticks - channel.round_ticks;
    return static_cast<uint16_t>(channel.reload - static_cast<uint32_t>(into_round));
}

void Pit::command(uint8_t value)
{
    int index = value >> ChannelShift;
    auto access = static_cast<Access>((value >> AccessShift) & 3);
    if (access == Access::Latch && index == 0) {
        latch_channel0(channels_[0]);
        return;
    }
    wait_skip_.other();
    if (index > 2) return;
    Channel& channel = channels_[index];
    if (access == Access::Latch) {
        // A second latch before the first is read changes nothing.
        if (!channel.latched) channel.latched = current(channel);
        return;
    }
    if (index == 0) wait_skip_.reset();
    channel.access = access;
    channel.mode = (value >> ModeShift) & ModeBits;
    channel.write_high_next = false;
    channel.read_high_next = false;
    channel.latched.reset();
}

// Channel 0 is the one programs poll to wait; in virtual time a wait that
// keeps its length may be shortened (see TimerWaitSkip). In the window a
// program that lags the host (see ProgramLag) catches up a little at each
// poll while it waits: it sees the counts of its wait sooner, and the wait
// ends at most CatchUpTicks late, as one polled less often.
void Pit::latch_channel0(Channel& channel)
{
    if (clock_.is_virtual()) {
        const int64_t tick = std::max<int64_t>(0, ticks_in(clock_.now_ns() - channel.loaded_ns));
        const int64_t to = wait_skip_.latch(tick);
        if (to > tick) clock_.advance_to_ns(channel.loaded_ns + ns_of_ticks(to));
    } else if (wait_skip_.latch_continues_poll()) {
        clock_.set_program_now_ns(clock_.program_now_ns() + ns_of_ticks(CatchUpTicks));
    }
    // A second latch before the first is read changes nothing.
    if (!channel.latched) channel.latched = current(channel);
}

void Pit::write_count(Channel& channel, uint8_t value)
{
    switch (channel.access) {
    case Access::LowOnly: load(channel, value); break;
    case Access::HighOnly: load(channel, uint32_t{value} << 8); break;
    case Access::LowThenHigh:
    case Access::Latch:
        if (!channel.write_high_next) {
            channel.low_written = value;
            channel.write_high_next = true;
            break;
        }
        channel.write_high_next = false;
        load(channel, channel.low_written | uint32_t{value} << 8);
        break;
    }
}

void Pit::load(Channel& channel, uint32_t value)
{
    channel.reload = value == 0 ? FullCount : value;
    channel.loaded_ns = clock_.program_now_ns();
    channel.round_ticks = 0;
    if (&channel == &channels_[0]) wait_skip_.reset();
}

// A latched count is read once (both bytes in low/high access), then the
// counter reads live again.
uint8_t Pit::read_count(Channel& channel)
{
    uint16_t value = channel.latched ? *channel.latched : current(channel);
    bool high = channel.access == Access::HighOnly || (channel.access == Access::LowThenHigh && channel.read_high_next);
    if (channel.access == Access::LowThenHigh) channel.read_high_next = !channel.read_high_next;
    bool pair_done = channel.access != Access::LowThenHigh || !channel.read_high_next;
    if (pair_done) channel.latched.reset();
    return static_cast<uint8_t>(high ? value >> 8 : value);
}

}  // namespace machine
