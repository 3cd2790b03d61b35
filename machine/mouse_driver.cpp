/*
 * Keeps the int 33h driver's state: pointer position, held buttons, per-button press counts, the
 * visibility counter and the confinement range. The host's move_to and set_buttons change it
 * whether or not a driver is installed, while the driver functions do nothing without one. Every
 * move and range change ends in clamp_position, so the pointer stays inside the range, which reset
 * and the defaults set to the full screen.
 */
#include "machine/mouse_driver.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

namespace machine {

namespace {

// Range limits arrive as 16-bit registers holding signed values; the pointer
// never leaves the virtual screen whatever range is set.
std::pair<int, int> screen_range(uint16_t min, uint16_t max, int size_px)
{
    // E.g. 0xFFF6 reads as -10 and becomes 0; 1000 on the 640-pixel width becomes 639.
    int low = std::clamp<int>(static_cast<int16_t>(min), 0, size_px - 1);
    int high = std::clamp<int>(static_cast<int16_t>(max), 0, size_px - 1);
    if (low > high) std::swap(low, high);  // drivers accept the limits in either order
    return {low, high};
}

}  // namespace

MouseDriver::MouseDriver(bool installed)
    : installed_(installed)
{
}

void MouseDriver::move_to(int x, int y)
{
    x_ = x;
    y_ = y;
    clamp_position();
}

void MouseDriver::set_buttons(uint8_t buttons)
{
    buttons &= ButtonMask;
    // E.g. held 01 and new 11: only the right button is counted; a button kept down is not counted
    // again, and a count stops at 65535.
    const uint8_t pressed = buttons & ~buttons_;  // up -> down transitions
    for (size_t i = 0; i < press_count_.size(); ++i)
        if ((pressed >> i) & 1 && press_count_[i] < std::numeric_limits<uint16_t>::max()) ++press_count_[i];
    buttons_ = buttons;
}

uint16_t MouseDriver::reset()
{
    if (!installed_) return 0;
    counter_ = -1;
    x_min_ = 0;
    y_min_ = 0;
    x_max_ = ScreenWidthPx - 1;
    y_max_ = ScreenHeightPx - 1;
    x_ = ScreenWidthPx / 2;
    y_ = ScreenHeightPx / 2;
    press_count_.fill(0);
    return InstalledSignature;
}

void MouseDriver::show()
{
    // Stops at 0, so surplus shows do not need matching hides.
    if (installed_ && counter_ < 0) ++counter_;
}

void MouseDriver::hide()
{
    if (installed_ && counter_ > std::numeric_limits<int16_t>::min()) --counter_;
}

uint16_t MouseDriver::state(uint16_t& x, uint16_t& y) const
{
    x = installed_ ? static_cast<uint16_t>(x_) : 0;
    y = installed_ ? static_cast<uint16_t>(y_) : 0;
    return installed_ ? buttons_ : 0;
}

uint16_t MouseDriver::presses(uint16_t button)
{
    if (!installed_ || button >= press_count_.size()) return 0;
    // Returns the count and zeroes it; a button above 2 gives 0.
    return std::exchange(press_count_[button], 0);
}

void MouseDriver::set_x_range(uint16_t min, uint16_t max)
{
    if (!installed_) return;
    std::tie(x_min_, x_max_) = screen_range(min, max, ScreenWidthPx);
    clamp_position();
}

void MouseDriver::set_y_range(uint16_t min, uint16_t max)
{
    if (!installed_) return;
    std::tie(y_min_, y_max_) = screen_range(min, max, ScreenHeightPx);
    clamp_position();
}

void MouseDriver::clamp_position()
{
    x_ = std::clamp(x_, x_min_, x_max_);
    y_ = std::clamp(y_, y_min_, y_max_);
}

}  // namespace machine
