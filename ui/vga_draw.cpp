#include "ui/vga_draw.h"

#include <array>

#include "platform/access_list.h"
#include "platform/pc.h"
#include "state/edit_state.h"
#include "ui/map_mask.h"

namespace {

constexpr uint16_t GraphicsIndexPort = 0x3CE;  // word write: index low, value high
constexpr uint16_t DacWriteIndexPort = 0x3C8;
constexpr uint16_t DacDataPort = 0x3C9;  // red, green, blue in turn
constexpr uint16_t BytesPerRow = 80;     // 640 pixels, 8 a byte

// Graphics controller registers (index port 3CEh).
enum class Gc : uint8_t { SetReset = 0, EnableSetReset = 1, Mode = 5, BitMask = 8 };

using platform::AccessList;

// A word for the index port: register index low, value high.
constexpr uint16_t gc_word(Gc index, uint8_t value)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(index) | value << 8);
}

// Display memory offset of a pixel, in 16-bit arithmetic as the window is 64 KB.
uint16_t pixel_offset(uint16_t x, uint16_t y) { return static_cast<uint16_t>(x / 8 + y * BytesPerRow); }

uint8_t pixel_bit(uint16_t x) { return static_cast<uint8_t>(0x80 >> (x % 8)); }

// Write mode 0 with set/reset supplying colour c on all planes, limited to
// the pixels of `mask`.
void begin_colour_write(AccessList& accesses, uint8_t c, uint8_t mask)
{
    accesses.out_words(GraphicsIndexPort,
                       std::array{gc_word(Gc::Mode, 0), gc_word(Gc::SetReset, c), gc_word(Gc::EnableSetReset, 0x0F),
                                  gc_word(Gc::BitMask, mask)});
}

// Each byte is read, which loads the latches, and written back, so the bit
// mask keeps the other seven pixels; the data does not matter under set/reset.
void latch_and_write(AccessList& accesses, uint16_t offset, uint32_t rows)
{
    accesses.vram_rewrite(offset, BytesPerRow, rows);
}

void end_colour_write(AccessList& accesses)
{
    accesses.out_words(
        GraphicsIndexPort,
        std::array{gc_word(Gc::SetReset, 0), gc_word(Gc::EnableSetReset, 0), gc_word(Gc::BitMask, 0xFF)});
}

// What draw0 does, gathered into accesses.
void colour_pixel(AccessList& accesses, uint16_t x, uint16_t y, uint8_t c)
{
    begin_colour_write(accesses, c, pixel_bit(x));
    latch_and_write(accesses, pixel_offset(x, y), 1);
}

// A vertical run of `count` pixels downwards from (x, y).
void vertical_run(uint16_t x, uint16_t y, uint32_t count, uint8_t c)
{
    AccessList accesses;
    begin_colour_write(accesses, c, pixel_bit(x));
    latch_and_write(accesses, pixel_offset(x, y), count);
    end_colour_write(accesses);
    accesses.flush();
}

// Byte-writes 0 over whole rows [first, last] in 32-bit stores.
void clear_rows(uint16_t first, uint16_t last)
{
    const uint32_t begin = first * BytesPerRow;
    const uint32_t end = (last + 1u) * BytesPerRow;
    for (uint32_t offset = begin; offset < end; offset += 4) {
        platform::vram_write32(static_cast<uint16_t>(offset), 0);
    }
}

}  // namespace

void GraphMode(uint8_t mode) { platform::pc().bios_set_mode(mode); }

void Monitor_(uint8_t on) { platform::pc().bios_refresh(on != 0); }

int VGA()
{
    // Display combination codes 7 (analogue mono) and 8 (analogue colour).
    const uint8_t active = platform::pc().bios_display_combination();
    return active == 7 || active == 8 ? 1 : 0;
}

void setPal(uint8_t entry, uint8_t r, uint8_t g, uint8_t b)
{
    platform::outb(DacWriteIndexPort, entry);
    platform::outb(DacDataPort, r);
    platform::outb(DacDataPort, g);
    platform::outb(DacDataPort, b);
}

void SetColor(uint16_t entry, uint8_t r, uint8_t g, uint8_t b) { platform::pc().bios_set_dac(entry, r, g, b); }

void draw0(uint16_t x, uint16_t y, uint8_t c)
{
    AccessList accesses;
    colour_pixel(accesses, x, y, c);
    accesses.flush();
}

void draw(uint16_t x, uint16_t y, uint8_t c)
{
    AccessList accesses;
    colour_pixel(accesses, x, y, c);
    end_colour_write(accesses);
    accesses.flush();
}

void Vline(uint16_t x, uint16_t y, uint16_t n, uint8_t c) { vertical_run(x, y, n == 0 ? 1 : n, c); }

void Vline1(uint16_t x, uint8_t c)
{
    constexpr uint32_t MarkRows = 255;  // rows 0-254 of the waveform area
    vertical_run(x, AnzOffs, MarkRows, c);
}

int sign(int32_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

void line(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t c)
{
    const int16_t sx = static_cast<int16_t>(sign(x2 - x1));
    const int16_t sy = static_cast<int16_t>(sign(y2 - y1));
    const int16_t dx = static_cast<int16_t>(x2 > x1 ? x2 - x1 : x1 - x2);
    const int16_t dy = static_cast<int16_t>(y2 > y1 ? y2 - y1 : y1 - y2);
    const bool steep = dy > dx;
    const int16_t major = steep ? dy : dx;
    const int16_t minor = steep ? dx : dy;
    int16_t e = static_cast<int16_t>(2 * minor - major);
    uint16_t x = x1;
    uint16_t y = y1;
    AccessList accesses;  // a draw0 a pixel, handed over together
    for (int16_t i = 0; i < major; ++i) {
        colour_pixel(accesses, x, y, c);
        while (e >= 0) {
            if (steep) x = static_cast<uint16_t>(x + sx);
            else y = static_cast<uint16_t>(y + sy);
            e = static_cast<int16_t>(e - 2 * major);
        }
        if (steep) y = static_cast<uint16_t>(y + sy);
        else x = static_cast<uint16_t>(x + sx);
        e = static_cast<int16_t>(e + 2 * minor);
    }
    colour_pixel(accesses, x, y, c);  // the last pixel as draw does it
    end_colour_write(accesses);
    accesses.flush();
}

void GraphLoesch(uint8_t n)
{
    constexpr uint16_t WaveformLastRow = 255;
    constexpr uint16_t HiddenLastRow = 549;  // 70 rows below the visible screen
    switch (n) {
    case 0: clear_rows(0, WaveformLastRow); break;
    case 1: clear_rows(0, HiddenLastRow); break;
    case 2: clear_rows(WaveformLastRow + 1, HiddenLastRow); break;
    default: break;
    }
}

void Box(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t planes)
{
    SetMapMask(planes);
    for (uint32_t y = y1; y <= y2; ++y) {
        for (uint32_t column = x1 / 8 + 1; column + 1 <= x2 / 8u; ++column) {
            platform::vram_write(static_cast<uint16_t>(column + y * BytesPerRow), 0);
        }
    }
}

void Hline(uint16_t x1, uint16_t y, uint16_t x2, uint8_t c)
{
    constexpr uint16_t EndPixels = 9;  // each end is colour-written pixel by pixel
    for (uint16_t i = 0; i < EndPixels; ++i) {
        draw(static_cast<uint16_t>(x1 + i), y, c);
        draw(static_cast<uint16_t>(x2 - EndPixels + i), y, c);
    }
    SetMapMask(c);
    for (uint32_t column = x1 / 8 + 1; column + 1 <= x2 / 8u; ++column) {
        platform::vram_write(static_cast<uint16_t>(column + y * BytesPerRow), 0xFF);
    }
    SetMapMask(AllPlanes);
}

void ColorCycle()
{
    constexpr uint8_t Rising = 1, Falling = 2;
    constexpr uint8_t TopRed = 62, BottomRed = 20;  // turn points of the pulse
    platform::outb(DacWriteIndexPort, ES.ColorCycleVal);
    if (ES.ColorCounter >= TopRed) ES.ColorCounterFlag = Falling;
    else if (ES.ColorCounter <= BottomRed) ES.ColorCounterFlag = Rising;
    if (ES.ColorCounterFlag == Rising) ES.ColorCounter = static_cast<uint8_t>(ES.ColorCounter + ES.ColorDif);
    else ES.ColorCounter = static_cast<uint8_t>(ES.ColorCounter - ES.ColorDif);
    platform::outb(DacDataPort, ES.ColorCounter);
    platform::outb(DacDataPort, 0);
    platform::outb(DacDataPort, 0);
}
