// One-pole (RC) filters. The low-pass may be stepped at uneven moments:
// the card's input filter sees samples at the times it takes them, the
// host's output filter at its frame rate. Only plain arithmetic, so the
// same input gives the same output on every machine.
#pragma once

#include <cstdint>

namespace machine {

class LowPass {
public:
    // How far one step of step_ns moves the output toward the input.
    static double coefficient(int64_t step_ns, int cutoff_hz)
    {
        constexpr double TwoPi = 6.283185307179586;
        double w = TwoPi * cutoff_hz * (static_cast<double>(step_ns) / 1e9);
        return w / (1.0 + w);
    }

    double step(double input, double coefficient)
    {
        output_ += coefficient * (input - output_);
        return output_;
    }
    void reset(double output) { output_ = output; }

private:
    double output_ = 0.0;
};

// A one-pole (RC) high-pass filter at a fixed step: what passes a series
// capacitor into the listener's amplifier. A held level decays to zero.
class HighPass {
public:
    // The share of the last output that one step of step_ns keeps.
    static double coefficient(int64_t step_ns, int cutoff_hz)
    {
        constexpr double TwoPi = 6.283185307179586;
        double w = TwoPi * cutoff_hz * (static_cast<double>(step_ns) / 1e9);
        return 1.0 / (1.0 + w);
    }

    double step(double input, double coefficient)
    {
        output_ = coefficient * (output_ + input - input_);
        input_ = input;
        return output_;
    }

private:
    double input_ = 0.0;
    double output_ = 0.0;
};

}  // namespace machine
