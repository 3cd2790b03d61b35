// The machine clock. Virtual time (headless) moves only when the machine
// says so, which makes every run repeatable; real time (window) follows the
// host's monotonic clock.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace machine {

class Clock {
public:
    enum class Mode { Virtual, Real };

    static constexpr int64_t PortAccessNs = 1000;  // one ISA bus cycle of the era

    explicit Clock(Mode mode)
        : mode_(mode),
          start_(std::chrono::steady_clock::now())
    {
    }

    Mode mode() const { return mode_; }
    bool is_virtual() const { return mode_ == Mode::Virtual; }

    int64_t now_ns() const
    {
        if (mode_ == Mode::Virtual) return virtual_ns_;
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_).count();
    }
    int64_t now_us() const { return now_ns() / 1000; }

    // Virtual time moves on by ns; real time passes by itself.
    void advance_ns(int64_t ns)
    {
        if (mode_ == Mode::Virtual) virtual_ns_ += ns;
    }
    // Virtual time jumps to t when t lies ahead.
    void advance_to_ns(int64_t t)
    {
        if (mode_ == Mode::Virtual && t > virtual_ns_) virtual_ns_ = t;
    }

    // The program's own time, for what it writes and reads at a moment of
    // its choosing (a timer count, a sample). In virtual time, and until the
    // window's machine keeps it (see ProgramLag), it is the clock's. Kept, it
    // moves on with the host's time from one of the program's accesses to
    // the next, but not through a hold-up of its thread; it never runs ahead
    // of the host's time, nor lies further behind than the limit at the
    // moment it is read. The program's thread only.
    int64_t program_now_ns() const
    {
        if (!keeps_program_time()) return now_ns();
        program_ns_ = std::max(program_ns_, now_ns() - program_lag_limit_ns_);
        return program_ns_;
    }
    int64_t program_lag_ns() const { return now_ns() - program_now_ns(); }
    // From now on the program's time is kept, at most limit_ns behind.
    void keep_program_time(int64_t limit_ns)
    {
        program_lag_limit_ns_ = limit_ns;
        program_ns_ = now_ns();
    }
    // The program's time moves on by ns, or to t; host_now_ns: now_ns().
    void advance_program_ns(int64_t ns, int64_t host_now_ns)
    {
        program_ns_ = std::clamp(program_ns_ + ns, host_now_ns - program_lag_limit_ns_, host_now_ns);
    }
    void set_program_now_ns(int64_t t) { program_ns_ = std::min(t, now_ns()); }

private:
    bool keeps_program_time() const { return mode_ == Mode::Real && program_ns_ != NotKept; }

    Mode mode_;
    std::chrono::steady_clock::time_point start_;
    int64_t virtual_ns_ = 0;
    static constexpr int64_t NotKept = INT64_MIN;
    mutable int64_t program_ns_ = NotKept;  // moved on by reading it, never back
    int64_t program_lag_limit_ns_ = 0;
};

}  // namespace machine
