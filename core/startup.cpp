/*
 * Switches to the graphics screen and builds the panel. With the monitor off, it loads the panel
 * picture, draws the parameter box and the waveform, and sets the time unit and the colours; then
 * it turns the monitor back on. QuitPrg runs the way out: it keeps an unsaved sound, stops undo
 * and returns to text mode before printing the farewell line.
 */
#include "core/startup.h"

#include <array>

#include "edit/undo.h"
#include "files/unsaved_sound.h"
#include "platform/pc.h"
#include "platform/translate.h"
#include "sound/dsp_access.h"
#include "state/edit_state.h"
#include "ui/mouse.h"
#include "ui/panel.h"
#include "ui/pcx.h"
#include "ui/vga_draw.h"
#include "ui/view.h"

namespace {

constexpr uint8_t GraphicsMode = 0x12;  // 640 x 480, 16 colours
constexpr uint8_t TextMode = 2;         // 80 x 25 text

// DAC entries 3, 57, 1 and 59 (colours 3, 9, 1, 11) of a colour scheme.
struct SchemeEntry {
    uint8_t entry, red, green, blue;
};
using Scheme = std::array<SchemeEntry, 4>;
constexpr Scheme BlueScheme = {{{3, 10, 35, 63}, {57, 7, 25, 58}, {1, 0, 0, 47}, {59, 15, 50, 62}}};
constexpr Scheme RedScheme = {{{3, 63, 20, 3}, {57, 48, 15, 10}, {1, 30, 8, 2}, {59, 56, 0, 5}}};

// Colours 2 and 6 are lit white; scheme 2 or 3 recolours the dialog boxes.
void SetPalette()
{
    SetColor(2, 255, 255, 255);
    SetColor(20, 255, 255, 255);
    // Any other Pal value keeps the colours that the picture and SetColor left.
    if (ES.Pal != 2 && ES.Pal != 3) return;
    for (const SchemeEntry& e : ES.Pal == 2 ? BlueScheme : RedScheme) setPal(e.entry, e.red, e.green, e.blue);
}

void LoadPanelPicture()
{
    if (xload(0)) return;
    // Text mode comes back first so that the error line can be read on the console.
    GraphMode(TextMode);
    platform::console_puts(TR("FEHLER: SONDAX.000 kann nicht geladen werden !\n"));
    platform::exit(1);
}

}  // namespace

void StartScreen()
{
    GraphMode(GraphicsMode);
    Monitor_(0);  // the panel is built on a blank screen
    LoadPanelPicture();
    PARAdisp();
    RedrawView(Panel::Redraw);
    mouse_init();
    SetEinheit(ES.Sek ? 1 : 2);
    SetPalette();
    Monitor_(1);
    mouse_init();
    if (ES.OUTsound == 2 || ES.OUTsound == 3) SB_speaker(1);
}

void QuitPrg()
{
    KeepUnsavedSound();
    StopUndo();
    GraphMode(TextMode);
    platform::console_puts(TR("SONDAX V2.0 ordnungsgem\x84\xE1 verlassen.\n"));
    platform::exit(0);
}
