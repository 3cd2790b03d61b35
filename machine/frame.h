// One picture of the emulated screen as the host presents it: the visible
// part of the four bit planes, the attribute mapping and the DAC, and the
// mouse pointer that the host draws as an overlay.
#pragma once

#include <array>
#include <cstdint>

namespace machine {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
constexpr int PlaneBytesVisible = ScreenHeight * ScreenWidth / 8;  // 38,400

struct Frame {
    uint64_t serial = 0;                                  // grows with every published frame
    bool graphics = false;                                // mode 12h; in text mode there is nothing to show
    bool refresh_on = true;                               // false: the screen is blank
    std::array<uint8_t, 4 * PlaneBytesVisible> planes{};  // plane k at k * PlaneBytesVisible
    std::array<uint8_t, 16> attribute{};                  // colour number -> DAC entry
    std::array<uint8_t, 256 * 3> dac{};                   // red, green, blue, 6 bits each
    int pointer_x = 0;
    int pointer_y = 0;
    bool pointer_visible = false;
};

// Converts a frame to 640 x 480 pixels of 0x00RRGGBB (8 bits a component).
void frame_to_rgb(const Frame& frame, uint32_t* pixels);

}  // namespace machine
