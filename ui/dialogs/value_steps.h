// The "<<" and ">>" steps of the value dialogs, in 16-bit arithmetic: T is
// int16_t for the one-value dialog and uint16_t for the two-value dialog.
#pragma once

#include <cstdint>

// Results above this count as a step below zero that wrapped around.
constexpr uint16_t WrapThreshold = 30000;

// value - step, wrapping at 16 bits; at most min, or above 30000, gives min.
template <typename T>
T StepDown(T value, T step, T min)
{
    const T v = static_cast<T>(static_cast<uint16_t>(value - step));
    return v <= min || v > static_cast<T>(WrapThreshold) ? min : v;
}

// value + step, wrapping at 16 bits; above max gives max.
template <typename T>
T StepUp(T value, T step, T max)
{
    const T v = static_cast<T>(static_cast<uint16_t>(value + step));
    return v > max ? max : v;
}
