/*
 * Reads keys through the installed PC and turns BIOS key words into the editor's key codes.
 */
#include "platform/keys.h"

#include "platform/pc.h"

bool KeyWaiting() { return platform::pc().bios_key_waiting(); }

uint32_t ReadKey() { return KeyCode(platform::pc().bios_read_key()); }

uint32_t KeyCode(uint16_t bios_word)
{
    const uint8_t character = bios_word & 0xFF;
    const uint8_t scan = bios_word >> 8;
    // For example, F1's word 3B00h has character 0 and scan 3Bh, so it gives 0x13B.
    if (character == 0x00 || character == 0xE0) return 0x100u + scan;
    return character;
}
