#include "machine/timer_wait_skip.h"

#include <algorithm>

namespace machine {

// A latch that follows the two reads of the previous one, with nothing in
// between, continues a wait; any other latch starts a new one, so the
// previous latch ended the wait before.
int64_t TimerWaitSkip::latch(int64_t tick)
{
    const bool polling = last_latch_tick_ >= 0 && reads_ == 2 && !other_;
    if (!polling && last_latch_tick_ >= 0) {
        if (last_end_tick_ >= 0) lengths_[waits_++ % StableWaits] = last_latch_tick_ - last_end_tick_;
        last_end_tick_ = last_latch_tick_;
    }
    int64_t to = tick;
    if (polling && stable()) to = std::max(tick, last_end_tick_ + lengths_[0] - MarginTicks);
    last_latch_tick_ = to;
    reads_ = 0;
    other_ = false;
    return to;
}

void TimerWaitSkip::reset() { *this = TimerWaitSkip{}; }

bool TimerWaitSkip::stable() const
{
    return waits_ >= StableWaits
        && std::all_of(lengths_.begin(), lengths_.end(), [this](int64_t length) { return length == lengths_[0]; });
}

}  // namespace machine
