// What the window tests heard: the disk audio driver's file of float
// frames, left and right, and where in it the sound stands still.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace e2e {

// Under ThreadSanitizer every thread runs many times slower: the run shows
// the threads meet without a race, not that they keep time.
#ifdef __SANITIZE_THREAD__
constexpr bool KeepsTime = false;
#else
constexpr bool KeepsTime = true;
#endif

// The left side of the device's float frames.
inline std::vector<float> heard_left(const std::string& raw)
{
    std::vector<float> left(raw.size() / (2 * sizeof(float)));
    for (size_t i = 0; i < left.size(); ++i) std::memcpy(&left[i], raw.data() + i * 2 * sizeof(float), sizeof(float));
    return left;
}

// For each run of `frames` frames: true when the sound stands still in it.
inline std::vector<bool> quiet_windows(const std::vector<float>& left, size_t frames)
{
    std::vector<bool> quiet;
    for (size_t at = 0; at + frames <= left.size(); at += frames) {
        const auto [low, high] = std::minmax_element(left.begin() + at, left.begin() + at + frames);
        quiet.push_back(*high - *low < 0.02f);
    }
    return quiet;
}

}  // namespace e2e
