// The 8254 programmable interval timer. Its counters run at 1,193,182 Hz
// from the machine clock; a count is worked out from the time when it is
// read, so nothing has to tick.
//
// Ports:
//   0x40  channel 0 count (system timer)
//   0x41  channel 1 count (memory refresh)
//   0x42  channel 2 count (speaker)
//   0x43  mode/command register (write only)
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "machine/clock.h"
#include "machine/port_bus.h"
#include "machine/timer_wait_skip.h"

namespace machine {

class Pit final : public PortDevice {
public:
    static constexpr int64_t PitHz = 1193182;  // 14.31818 MHz crystal / 12
    static constexpr uint16_t FirstPort = 0x40;
    static constexpr uint32_t PortCount = 4;
    // The timer answers on the board's own bus in a quarter of an ISA cycle:
    // a latch and two reads take less than one tick, so a program that
    // polls it sees every tick go by.
    static constexpr int64_t AccessNs = 250;
    // Window mode: how far a lagging program's time moves on at each poll
    // of a wait, besides the time that passes: it catches up faster than a
    // busy host holds it up, and a wait ends at most this late.
    static constexpr int64_t CatchUpTicks = 2;

    enum class Port : uint16_t { Channel0 = 0x40, Channel1 = 0x41, Channel2 = 0x42, Command = 0x43 };

    // Counts follow the program's time (Clock::program_now_ns). The clock is
    // moved on only by the waits TimerWaitSkip shortens, in virtual time,
    // and a lagging program's time by its waits in the window.
    explicit Pit(Clock& clock);

    uint8_t read(uint16_t port) override;
    void write(uint16_t port, uint8_t value) override;

    // The count a read would see now (0 stands for 65536), without latching.
    uint16_t count(int channel) const;
    uint32_t reload(int channel) const { return channels_[channel].reload; }
    uint8_t mode(int channel) const { return channels_[channel].mode; }

    // Whole timer ticks in ns nanoseconds, exact for any length of time.
    static int64_t ticks_in(int64_t ns);
    // The first nanosecond by which `ticks` whole ticks have passed.
    static int64_t ns_of_ticks(int64_t ticks);

    // The program did something other than read channel 0 or latch it.
    void other_activity() { wait_skip_.other(); }

private:
    // Which bytes of the count a port access moves (command bits 4-5).
    enum class Access : uint8_t { Latch = 0, LowOnly = 1, HighOnly = 2, LowThenHigh = 3 };

    struct Channel {
        // Programming.
        uint8_t mode = 3;  // command bits 1-3
        Access access = Access::LowThenHigh;
        uint32_t reload = 0x10000;        // the count loaded; written 0 means 65536
        int64_t loaded_ns = 0;            // when counting started from reload
        mutable int64_t round_ticks = 0;  // ticks from the load to the start of the latest round
        // Port state.
        bool write_high_next = false;  // low byte written, high byte awaited
        uint8_t low_written = 0;
        bool read_high_next = false;      // low byte read, high byte next
        std::optional<uint16_t> latched;  // frozen by a latch command
    };

    void command(uint8_t value);
    void write_count(Channel& channel, uint8_t value);
    uint8_t read_count(Channel& channel);
    void load(Channel& channel, uint32_t value);
    uint16_t current(const Channel& channel) const;

    void latch_channel0(Channel& channel);

    Clock& clock_;
    std::array<Channel, 3> channels_;
    TimerWaitSkip wait_skip_;
};

}  // namespace machine
