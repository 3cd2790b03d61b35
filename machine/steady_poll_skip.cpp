#include "machine/steady_poll_skip.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace machine {

// Reads in a row, up to the latest, that are like the read one round back
// (at most Window).
template <class Like>
uint32_t SteadyPollSkip::run(uint32_t round, Like like) const
{
    const uint32_t oldest = count_ - known();
    uint32_t reads = 0;
    for (uint32_t i = count_ - 1; i - oldest >= round && like(key(i), key(i - round)) && reads < Window; --i) ++reads;
    return reads;
}

// Finds the shortest round that the latest reads have followed for two
// rounds and a read at least; what came before them (the start of the
// loop, a read that left the last round) does not count. None while no
// round fits.
void SteadyPollSkip::learn()
{
    round_ = 0;
    for (uint32_t round = 1; round <= LongestRound && 2 * round < known(); ++round) {
        const uint32_t places = run(round, same_place);
        if (places <= round) continue;
        round_ = round;
        round_ns_ = 0;
        for (uint32_t i = count_ - round; i != count_; ++i) round_ns_ += ns_[i % Ring];
        uneven_ = reads_a_port_oddly();
        alternates_ = false;
        same_places_ = std::min(places, Window);
        same_answers_ = run(round, std::equal_to<>());
        same_answers_twice_ = run(2 * round, std::equal_to<>());
        return;
    }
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

uint32_t SteadyPollSkip::repeat() const
{
    if (round_ == 0 || same_places_ + round_ < Window) return 0;
    if (same_answers_ >= round_ && !alternates_) return round_;
    if (same_answers_twice_ >= 2 * round_) return 2 * round_;
    return 0;
}

// The round to be skipped must have read the hardware as it is now: a
// change during it may have come after its read of the port it changed.
// Nothing coming at all (no change, no deadline): the program spins on as
// it would have, and the clock stays far from its end.
int64_t SteadyPollSkip::rounds_fitting(int64_t read_ns) const
{
    const int64_t length_ns = round_ns();
    if (length_ns == 0 || unchanged_reads_ < repeat() || until_ns_ == std::numeric_limits<int64_t>::max()) return 0;
    return (until_ns_ - 1 - read_ns) / length_ns;
}

}  // namespace machine
