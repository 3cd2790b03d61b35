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

private:
    Mode mode_;
    std::chrono::steady_clock::time_point start_;
    int64_t virtual_ns_ = 0;
};

}  // namespace machine
