// Virtual time: a program that waits on the sound hardware reads the same
// few steady ports (PortBus::steady), perhaps with a byte of memory such as
// the BIOS key flags, over and over in a loop, and gets the same answers
// until the hardware's next change. Once its reads have followed one round
// for a while and the last two rounds read the same answers, the rounds
// that would end before that change (and before the script's next
// deadline) may pass in one step: time moves on by whole rounds, so the
// program goes on from the same point of its loop at the same moment as if
// it had spun them, and sees what it would have seen. Rounds with an odd
// number of reads of a two-byte register turn its byte flip-flop: the
// skipped rounds leave it as their number taken modulo 2 does, so one
// round is read again when that number is odd. A program that does
// anything else between its reads (a write, another port, video memory,
// a service call) gets no skip.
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
    }
    // A read of a steady port that took ns of bus time.
    void port_read(uint16_t port, uint8_t value, int64_t ns) { note(key_of(port, value), static_cast<uint16_t>(ns)); }
    // A read of a byte of conventional memory, which takes no bus time.
    void memory_read(uint32_t address, uint8_t value) { note(MemoryBit | key_of(address, value), 0); }

    // How many whole rounds may pass at once from now_ns so that every read
    // of them happens, and every one of them ends, before the moment
    // steady_until() names (the hardware's next change or the deadline);
    // 0 until the loop is established. That moment holds until it has
    // passed or anything else happens, so it is asked for only then.
    template <class F>
    int64_t rounds(int64_t now_ns, F steady_until)
    {
        if (repeat() == 0) return 0;
        if (now_ns >= until_ns_) until_ns_ = steady_until();
        return rounds_before(now_ns, until_ns_);
    }
    // The length of those rounds in virtual time.
    int64_t round_ns() const
    {
        const uint32_t length = repeat();
        return length == 0 ? 0 : round_ns_ * (length / round_);
    }
    // Calls read_port(port) for every port read of one of those rounds.
    template <class F>
    void read_round(F read_port) const
    {
        const uint32_t length = repeat();
        for (uint32_t i = count_ - length; i != count_; ++i)
            if (!(keys_[i % Ring] & MemoryBit)) read_port(static_cast<uint16_t>(keys_[i % Ring] >> ValueBits));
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
        if (round_ == 0) return learn();
        const uint32_t back = key(i - round_);
        if (!same_place(back, read)) return start_again(read, ns);
        same_places_ = one_more(same_places_);
        same_answers_ = back == read ? one_more(same_answers_) : 0;
        same_answers_twice_ = i >= 2 * round_ && key(i - 2 * round_) == read ? one_more(same_answers_twice_) : 0;
    }
    static uint32_t one_more(uint32_t run) { return run < Window ? run + 1 : run; }
    void learn();
    void start_again(uint32_t read, uint16_t ns);
    int64_t rounds_before(int64_t now_ns, int64_t until_ns) const;
    uint32_t same_answers_run(uint32_t round) const;
    // The round whose answers repeat: round_, or twice it when the
    // answers alternate (a flip-flop turned by an odd number of reads);
    // 0 while neither does or the loop is not established.
    uint32_t repeat() const;

    std::array<uint32_t, Ring> keys_{};      // (memory bit, port or address, value) of the latest reads
    std::array<uint16_t, Ring> ns_{};        // their bus time
    uint32_t count_ = 0;                     // reads since anything else
    uint32_t round_ = 0;                     // reads a round; 0 while none is known
    int64_t round_ns_ = 0;                   // the bus time of one round
    uint32_t same_places_ = 0;               // reads in a row that read the place one round back (at most Window)
    uint32_t same_answers_ = 0;              // ... and got its answer (at most Window)
    uint32_t same_answers_twice_ = 0;        // ... the same two rounds back (at most Window)
    int64_t until_ns_ = 0;                   // the steady moment last asked for; 0: ask
};

}  // namespace machine
