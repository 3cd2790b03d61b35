// The int 33h mouse driver: pointer position in screen pixels, buttons,
// press counters, visibility counter and confinement.
#pragma once

#include <array>
#include <cstdint>

namespace machine {

class MouseDriver {
public:
    // The virtual screen of mode 12h: the full range after a reset.
    static constexpr int ScreenWidthPx = 640;
    static constexpr int ScreenHeightPx = 480;
    static constexpr uint16_t InstalledSignature = 0xFFFF;  // AX of fn 0 with a driver present

    explicit MouseDriver(bool installed);

    // Host side: where the pointer is and which buttons are down.
    void move_to(int x, int y);         // clamped to the current range
    void set_buttons(uint8_t buttons);  // bit 0 left, 1 right, 2 middle; counts presses

    // Driver functions. Without a driver, int 33h does nothing and returns 0.
    uint16_t reset();  // fn 0: 0xFFFF installed (0 without driver); hides, centres, full range
    void show();       // fn 1: counter + 1, at most 0
    void hide();       // fn 2: counter - 1
    uint16_t state(uint16_t& x, uint16_t& y) const;  // fn 3
    uint16_t presses(uint16_t button);               // fn 5: presses since the last call, then 0
    void set_x_range(uint16_t min, uint16_t max);    // fn 7: moves the pointer into range
    void set_y_range(uint16_t min, uint16_t max);    // fn 8

    bool installed() const { return installed_; }
    bool visible() const { return counter_ == 0; }
    int counter() const { return counter_; }
    int x() const { return x_; }
    int y() const { return y_; }
    uint8_t buttons() const { return buttons_; }
    std::array<int, 4> range() const { return {x_min_, y_min_, x_max_, y_max_}; }

private:
    static constexpr uint8_t ButtonMask = 0x07;  // left, right, middle

    void clamp_position();

    bool installed_;
    int x_ = ScreenWidthPx / 2, y_ = ScreenHeightPx / 2;
    uint8_t buttons_ = 0;
    int counter_ = -1;
    int x_min_ = 0, y_min_ = 0, x_max_ = ScreenWidthPx - 1, y_max_ = ScreenHeightPx - 1;
    std::array<uint16_t, 3> press_count_{};
};

}  // namespace machine
