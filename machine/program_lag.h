// Window mode: the program's own time (Clock::program_now_ns), which lies
// behind the host's by the time the host held the program's thread up.
//
// The emulated processor never stops, but the host thread that runs it may
// be held up (descheduled on a busy host, or kept by the machine's own work
// such as publishing a frame). A gap between two of the program's accesses
// longer than a running program ever leaves is such a hold, unless the
// machine rested there itself. The program's time stands still through a
// hold, up to a limit, so that what it does next (the next sample it
// writes, the timer count it paces itself by, the next block it starts)
// keeps its spacing with what it did before. Output stamped with the
// program's time is still heard in time while the lag stays within how far
// the speaker runs behind the machine. The lag is worked off where the
// program cannot tell (its timer waits, the start of a DMA block) and
// dropped when it waits for input.
#pragma once

#include <algorithm>
#include <cstdint>

#include "machine/clock.h"

namespace machine {

class ProgramLag {
public:
    // A running program touches the machine every few microseconds.
    static constexpr int64_t HeldUpGapNs = 50'000;
    // At most this far behind: less than the 640 bytes (14.5 ms at 44,100
    // bytes a second) a DMA engine keeps ahead of the card, so that a block
    // started late still finds its first bytes written.
    static constexpr int64_t LongestNs = 12'000'000;

    // lead_ns: how long after its moment a sample may reach the output and
    // still be heard in time. Virtual time never lags.
    ProgramLag(Clock& clock, int64_t lead_ns)
        : clock_(clock),
          last_ns_(clock.now_ns())
    {
        if (!clock.is_virtual()) clock.keep_program_time(std::clamp<int64_t>(lead_ns, 0, LongestNs));
    }

    // An access of the program's begins: its time moves on with the host's
    // since the previous one, unless the host held the thread up between.
    void access()
    {
        const int64_t now = clock_.now_ns();
        const int64_t gap = now - last_ns_;
        last_ns_ = now;
        clock_.advance_program_ns(gap > HeldUpGapNs ? 0 : gap, now);
    }
    // The machine let the thread rest until `until_ns`: the program's time
    // moves on through the rest; a later wake-up is a hold.
    void rested(int64_t until_ns)
    {
        const int64_t now = clock_.now_ns();
        const int64_t woke = std::min(until_ns, now);
        clock_.advance_program_ns(woke - last_ns_, now);
        last_ns_ = woke;
    }
    // The program waits for input: nothing it does is timed, it catches up.
    void drop()
    {
        last_ns_ = clock_.now_ns();
        clock_.set_program_now_ns(last_ns_);
    }

private:
    Clock& clock_;
    int64_t last_ns_;  // the program's latest access, or the end of a rest
};

}  // namespace machine
