// Virtual time: a program that paces itself by the timer polls channel 0
// (latch, low byte, high byte, again) until some number of ticks has passed
// since the count that ended its previous wait. Once three waits in a row
// have lasted the same number of ticks, the polls of the next one may let
// time jump to a few ticks short of that length: every poll in between
// would have seen a count too early to end the wait, so the program goes on
// as it would have, only sooner in host time. A wait that ends earlier than
// the three did ends late by at most the jump; a waiting program that does
// anything besides polling gets no jump.
#pragma once

#include <array>
#include <cstdint>

namespace machine {

class TimerWaitSkip {
public:
    static constexpr int StableWaits = 3;
    static constexpr int64_t MarginTicks = 2;

    // Anything but a poll of channel 0: another port, memory, a service call.
    void other() { other_ = true; }
    // A read of channel 0's count.
    void read() { ++reads_; }
    // Channel 0 is latched at `tick` (counted from its load). Returns the
    // tick to let time jump to before the latch: `tick` itself for none.
    int64_t latch(int64_t tick);
    // Window mode, instead of latch: true when this latch continues a poll
    // (nothing but the two reads of the previous one since).
    bool latch_continues_poll()
    {
        const bool polling = reads_ == 2 && !other_;
        reads_ = 0;
        other_ = false;
        return polling;
    }
    // Channel 0 was programmed: what was learned no longer holds.
    void reset();

private:
    bool stable() const;

    std::array<int64_t, StableWaits> lengths_{};  // of the latest waits, in ticks
    int waits_ = 0;                               // waits seen since the reset
    int64_t last_latch_tick_ = -1;                // -1: no latch since the reset
    int64_t last_end_tick_ = -1;                  // the latch that ended the latest wait
    int reads_ = 0;                               // reads since the latest latch
    bool other_ = true;                           // other activity since the latest latch
};

}  // namespace machine
