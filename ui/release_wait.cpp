#include "ui/release_wait.h"

#include "platform/keys.h"
#include "ui/mouse.h"

void WaitForRelease()
{
    uint16_t x, y, buttons;
    while (mouse_now(x, y, buttons) != 0) {
    }
}

void WaitForKeyOrNewClick()
{
    uint16_t x, y, buttons;
    // A key typed while the button is still held ends the wait as well.
    while (!KeyWaiting() && mouse_now(x, y, buttons) != 0) {
    }
    while (!KeyWaiting() && mouse_now(x, y, buttons) == 0) {
    }
}
