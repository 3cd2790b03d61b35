#include "ui/text.h"

#include "platform/pc.h"

void teletype(const char* s, uint8_t col, uint8_t row, uint8_t c)
{
    platform::pc().bios_set_cursor(row, col);
    // The character counter is eight bits: at most 255 characters are written.
    for (uint8_t i = 0; s[i] != '\0' && i < 255; ++i) {
        platform::pc().bios_teletype(static_cast<uint8_t>(s[i]), c);
    }
}

void telecurs(uint8_t col, uint8_t row, uint8_t ch, uint8_t c, uint8_t n)
{
    platform::pc().bios_set_cursor(row, col);
    platform::pc().bios_write_char(ch, c, n);
}
