#include "machine/steady_poll_skip.h"

#include <algorithm>

namespace machine {

// The loop changed, or no round was found: learning begins again from this read.
void SteadyPollSkip::start_again(uint32_t read, uint16_t ns)
{
    other();
    note(read, ns);
}

// Finds the shortest round that every read since anything else follows. A
// stretch that follows none for two of the longest rounds starts again
// from its latest read, so that what came before the loop does not stand
// in the way.
void SteadyPollSkip::learn()
{
    const uint32_t last = count_ - 1;
    for (uint32_t round = 1; round <= std::min(last, LongestRound); ++round) {
        bool follows = true;
        for (uint32_t i = round; i <= last && follows; ++i) follows = same_place(key(i), key(i - round));
        if (!follows) continue;
        round_ = round;
        round_ns_ = 0;
        for (uint32_t i = count_ - round; i != count_; ++i) round_ns_ += ns_[i % Ring];
        uneven_ = reads_a_port_oddly();
        same_places_ = std::min(count_ - round, Window);
        same_answers_ = same_answers_run(round);
        same_answers_twice_ = same_answers_run(2 * round);
        return;
    }
    if (count_ > 2 * LongestRound) start_again(key(last), ns_[last % Ring]);
}

// Within the latest round_ reads.
bool SteadyPollSkip::reads_a_port_oddly() const
{
    for (uint32_t i = count_ - round_; i != count_; ++i) {
        uint32_t reads = 0;
        for (uint32_t j = count_ - round_; j != count_; ++j) reads += same_place(key(i), key(j));
        if (!(key(i) & MemoryBit) && reads % 2 == 1) return true;
    }
    return false;
}

// Reads in a row, up to the latest, that got the answer of the read one
// round back. Only used while every read since anything else is in the ring.
uint32_t SteadyPollSkip::same_answers_run(uint32_t round) const
{
    uint32_t run = 0;
    for (uint32_t i = count_ - 1; i >= round && key(i) == key(i - round) && run < Window; --i) ++run;
    return run;
}

uint32_t SteadyPollSkip::repeat() const
{
    if (round_ == 0 || same_places_ + round_ < Window) return 0;
    if (same_answers_ >= round_) return round_;
    if (same_answers_twice_ >= 2 * round_) return 2 * round_;
    return 0;
}

// The round to be skipped must have read the hardware as it is now: a
// change during it may have come after its read of the port it changed.
int64_t SteadyPollSkip::rounds_fitting(int64_t now_ns) const
{
    const int64_t length_ns = round_ns();
    if (length_ns == 0 || unchanged_reads_ < repeat() || until_ns_ <= now_ns) return 0;
    return (until_ns_ - 1 - now_ns) / length_ns;
}

}  // namespace machine
