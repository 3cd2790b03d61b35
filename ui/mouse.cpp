/*
 * Passes the program's mouse calls to the platform's int 33h driver; the pointer is shown after a
 * reset only when a driver answered.
 */
#include "ui/mouse.h"

#include "platform/pc.h"

uint16_t mouse_init()
{
    const uint16_t driver = platform::pc().mouse_reset();
    if (driver == 0) return 0;
    platform::pc().mouse_show();
    return driver;
}

void mouse_(uint8_t on)
{
    if (on) platform::pc().mouse_show();
    else platform::pc().mouse_hide();
}

uint16_t mouse_now(uint16_t& x, uint16_t& y, uint16_t& buttons)
{
    // The button bits are both stored and returned, so callers can loop on the return value alone.
    buttons = platform::pc().mouse_state(x, y);
    return buttons;
}

void set_mouse_coor(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2)
{
    platform::pc().mouse_x_range(x1, x2);
    platform::pc().mouse_y_range(y1, y2);
}

bool LeftButtonPressed()
{
    constexpr uint16_t LeftButton = 0;  // int 33h button number
    return platform::pc().mouse_presses(LeftButton) != 0;
}
