// The machine clock. Virtual time (headless) moves only when the machine
// says so, which makes every run repeatable; real time (window) follows the
// host's monotonic clock.
#pragma once

#include <chrono>
#include <cstdint>

namespace machine {

class Clock {
public:
    enum class Mode { Virtual, Real };

    static constexpr int64_t PortAccessNs = 1000;  // one ISA bus cycle of the era

    explicit Clock(Mode mode) : mode_(mode), start_(std::chrono::steady_clock::now()) {}

    Mode mode() const { return mode_; }
    bool is_virtual() const { return mode_ == Mode::Virtual; }

    int64_t now_ns() const
    {
        if (mode_ == Mode::Virtual) return virtual_ns_;
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now() - start_)
            .count();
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
    // its choosing (a timer count, a sample). In the window it is the
    // moment its current port access began (a wait for a lock inside the
    // access does not move it), less the time the host held its thread up
    // (see ProgramLag); until the machine reports accesses, and in virtual
    // time, it is the clock's. The program's thread only.
    int64_t program_now_ns() const
    {
        return access_ns_ == NoAccess || mode_ == Mode::Virtual ? now_ns() : access_ns_ - program_lag_ns_;
    }
    int64_t program_lag_ns() const { return program_lag_ns_; }
    void set_program_lag_ns(int64_t ns) { program_lag_ns_ = ns; }
    // The program's current access began at now_ns() == t.
    void set_access_ns(int64_t t) { access_ns_ = t; }

private:
    Mode mode_;
    std::chrono::steady_clock::time_point start_;
    int64_t virtual_ns_ = 0;
    static constexpr int64_t NoAccess = INT64_MIN;
    int64_t access_ns_ = NoAccess;
    int64_t program_lag_ns_ = 0;
};

}  // namespace machine
