// Virtual time: a program that waits on the sound hardware reads the same
// few steady ports (PortBus::steady), perhaps with a byte of memory such as
// the BIOS key flags, over and over in a loop, and gets the same answers
// until the hardware's next change. Once its reads have followed one round
// for a while, the last two rounds read the same answers and the hardware
// has not changed since the last round began, the rounds that would end
// before its next change (and before the script's next deadline) may pass
// in one step: time moves on by whole rounds, so the program goes on from
// the same point of its loop at the same moment as if it had spun them,
// and sees what it would have seen. Rounds with an odd number of reads of
// a two-byte register turn its byte flip-flop: the skipped rounds leave it
// as their number taken modulo 2 does, so such a round is read once more
// when that number is odd. A program that does anything else between its
// reads (a write, another port, video memory, a service call) gets no
// skip. A loop that counts its rounds would count fewer: only ports that
// programs wait on without a limit are steady.
#pragma once

#include <array>
#include <cstdint>

namespace machine {

class SteadyPollSkip {
public:
    static constexpr uint32_t LongestRound = 16;  // reads
    // Reads that must follow the round, one after the other, before it
    // counts as the program's loop: a shorter stretch could be the inner
    // loop of a longer one.
    static constexpr uint32_t Window = 64;

    // Anything but a steady read.
    void other()
    {
        count_ = 0;
        round_ = 0;
        until_ns_ = 0;
        unchanged_reads_ = 0;
    }
    // A read of a byte of conventional memory, which takes no bus time.
    void memory_read(uint32_t address, uint8_t value) { note(MemoryBit | key_of(address, value), 0); }
    // A read of a steady port that began at read_ns and took ns of bus time.
    // steady_until() names the moment of the hardware's next change after
    // the read, or the deadline if that comes first; it is asked again
    // only once that moment has come (the read then saw what changed), or
    // after anything else. Returns how many whole rounds may now pass at
    // once so that every read of them begins before that moment (the last
    // of them, a read of this port, at read_ns plus those rounds); 0 while
    // the loop is not established.
    // Time that passed between two reads by other means is something else.
    template <class F>
    int64_t port_read(uint16_t port, uint8_t value, int64_t read_ns, int64_t ns, F steady_until)
    {
        if (read_ns != end_ns_) other();
        note(key_of(port, value), static_cast<uint16_t>(ns));
        if (read_ns >= until_ns_) {
            until_ns_ = steady_until();
            unchanged_reads_ = 1;
        }
        const int64_t rounds = rounds_before(read_ns);
        end_ns_ = read_ns + ns + rounds * round_ns();
        return rounds;
    }
    // The length of those rounds in virtual time.
    int64_t round_ns() const
    {
        const uint32_t length = repeat();
        return length == 0 ? 0 : round_ns_ * (length / round_);
    }
    // Calls read_port(port) for every port read of one of those rounds,
    // unless it reads every port an even number of times: then two of its
    // reads of a port turn a flip-flop back, and any other read of a
    // steady port leaves nothing that one round more would change.
    template <class F>
    void read_round(F read_port) const
    {
        if (!uneven_ || repeat() != round_) return;  // a round of twice round_ is even
        for (uint32_t i = count_ - round_; i != count_; ++i)
            if (!(key(i) & MemoryBit)) read_port(static_cast<uint16_t>(key(i) >> ValueBits));
    }

private:
    static constexpr uint32_t Ring = 64;  // the latest reads; holds two of the longest rounds and more
    static_assert(Ring >= 2 * LongestRound + 1 && Ring % 2 == 0);
    static constexpr uint32_t ValueBits = 8;
    static constexpr uint32_t MemoryBit = 0x8000'0000;  // above the 20 address bits and the value

    static uint32_t key_of(uint32_t where, uint8_t value) { return where << ValueBits | value; }
    static bool same_place(uint32_t a, uint32_t b) { return (a ^ b) >> ValueBits == 0; }
    uint32_t key(uint32_t i) const { return keys_[i % Ring]; }

    // Runs for every read of a polling loop, so the rare work is kept out of line.
    void note(uint32_t read, uint16_t ns)
    {
        const uint32_t i = count_++;
        keys_[i % Ring] = read;
        ns_[i % Ring] = ns;
        unchanged_reads_ = one_more(unchanged_reads_);
        if (round_ == 0) return learn();
        const uint32_t back = key(i - round_);
        if (!same_place(back, read)) return learn();  // the loop changed
        same_places_ = one_more(same_places_);
        const bool as_twice_back = i >= 2 * round_ && key(i - 2 * round_) == read;
        alternates_ = alternates_ || (back != read && as_twice_back);
        same_answers_ = back == read ? one_more(same_answers_) : 0;
        same_answers_twice_ = as_twice_back ? one_more(same_answers_twice_) : 0;
    }
    static uint32_t one_more(uint32_t run) { return run < Window ? run + 1 : run; }
    // The reads since anything else that the ring still holds.
    uint32_t known() const { return count_ < Ring ? count_ : Ring; }
    void learn();
    bool reads_a_port_oddly() const;
    template <class Like>
    uint32_t run(uint32_t round, Like like) const;
    // Most reads come too close to the next change for even one round.
    int64_t rounds_before(int64_t read_ns) const
    {
        if (round_ == 0 || until_ns_ - read_ns <= round_ns_) return 0;
        return rounds_fitting(read_ns);
    }
    int64_t rounds_fitting(int64_t read_ns) const;
    // The round whose answers repeat: round_, or twice it once the answers
    // have alternated (a flip-flop turned by an odd number of reads; the
    // program's own loop is then twice round_ long, even while both bytes
    // read the same); 0 while neither repeats or the loop is not established.
    uint32_t repeat() const;

    std::array<uint32_t, Ring> keys_{};  // (memory bit, port or address, value) of the latest reads
    std::array<uint16_t, Ring> ns_{};    // their bus time
    uint32_t count_ = 0;                 // reads since anything else
    uint32_t round_ = 0;                 // reads a round; 0 while none is known
    int64_t round_ns_ = 0;               // the bus time of one round
    bool uneven_ = false;                // a round reads some port an odd number of times
    bool alternates_ = false;            // answers came back two rounds on, not one
    uint32_t same_places_ = 0;           // reads in a row that read the place one round back (at most Window)
    uint32_t same_answers_ = 0;          // ... and got its answer (at most Window)
    uint32_t same_answers_twice_ = 0;    // ... the same two rounds back (at most Window)
    int64_t until_ns_ = 0;               // the hardware's next change as last asked; 0: ask
    uint32_t unchanged_reads_ = 0;       // reads since the hardware last changed (at most Window)
    int64_t end_ns_ = -1;                // when the latest port read ended, with the rounds skipped after it
};

}  // namespace machine
