#include "ui/release_wait.h"

#include "ui/mouse.h"

void WaitForRelease()
{
    uint16_t x, y, buttons;
    while (mouse_now(x, y, buttons) != 0) {
    }
}
