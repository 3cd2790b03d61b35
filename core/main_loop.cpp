#include "core/main_loop.h"

#include "core/commands.h"
#include "core/edit_state.h"
#include "core/startup.h"
#include "platform/keys.h"
#include "platform/pc.h"
#include "sound/record.h"
#include "sound/transport.h"
#include "ui/mouse.h"
#include "ui/panel.h"
#include "ui/view.h"

namespace {

// Codes of keys without a character: 0x100 + the BIOS scan code.
enum ExtendedKey : uint32_t {
    KeyShiftTab = 0x10F,
    KeyF1 = 0x13B, KeyF2, KeyF3, KeyF4, KeyF5, KeyF6, KeyF7, KeyF8, KeyF9, KeyF10,
    KeyHome = 0x147,
    KeyLeft = 0x14B,
    KeyRight = 0x14D,
    KeyShiftF6 = 0x159, KeyShiftF7, KeyShiftF8, KeyShiftF9, KeyShiftF10,
    KeyCtrlLeft = 0x173, KeyCtrlRight = 0x174,
    KeyF11 = 0x185, KeyF12, KeyShiftF11, KeyShiftF12,
};

constexpr uint32_t KeyBackspace = 0x08, KeyTab = 0x09, KeyEnter = 0x0D, KeyCtrlX = 0x18;

// Keys with a character. Effects and tools ask for their range themselves.
void RunCharacterKey(uint32_t key)
{
    switch (key) {
    case KeyBackspace: PlayBuffer(); break;
    case KeyTab: Digital(ES.Auss0, ES.Auss1); break;
    case KeyEnter: PlayArea(); break;
    case KeyCtrlX: FullView(ES.VOClength); break;
    case ' ': PlayAll(); break;
    case '1': case '!': break;                       // Echo
    case '2': case '"': break;                       // Hall
    case '4': case '5': case '$': case '%': break;   // Change Volume (AendLaut)
    case 'a': case 'A': break;                       // Fade Out (Ausblenden)
    case 'b': SetEinheit(1); break;
    case 'B': SetEinheit(2); break;
    case 'c': case 'C': break;                       // PC <> Amiga (PC_Amiga)
    case 'd': ES.DispCurrent = !ES.DispCurrent; break;
    case 'D': ES.FullOszi = !ES.FullOszi; break;
    case 'e': case 'E': break;                       // Fade In (Einblenden)
    case 'h': case 'H': break;                       // High-Band Filter (Hochpass)
    case 'l': case 'L': break;                       // Erase (Loeschen)
    case 'm': case 'M': break;                       // Max.Volume (MaxLaut)
    case 'o': case 'O': Oszi(0); break;
    case 'Q': QuitPrg();
    case 'r': case 'R': break;                       // Revers (Rueckw)
    case 's': ES.Stereo = !ES.Stereo; RedrawView(Panel::Redraw); break;
    case 't': case 'T': break;                       // Low-Band Filter (Tiefpass)
    case 'u': case 'U': break;                       // Enhance High (EnhHigh)
    case 'x': ZoomOut(); break;
    case 'X': FullView(ES.VOClast); break;
    case 'y': ZoomIn(); break;
    case 'z': case 'Z': break;                       // Trim Silence (Rauschfilter)
    }
}

void RunExtendedKey(uint32_t key)
{
    switch (key) {
    case KeyShiftTab: Digital(0, ES.VOClength); break;
    case KeyF1: break;                               // help screen (Hilfe)
    case KeyF2: case KeyF3: case KeyF4: PARAdisp(); break;
    case KeyF5: SetRepeat(ES.Repeat ? 2 : 1); PARAdisp(); break;
    case KeyF6: break;                               // Cut (Ausschneiden)
    case KeyShiftF6: break;                          // Cut to Buffer (Ausschneiden)
    case KeyF7: break;                               // Insert from Buffer (Einsetzen)
    case KeyShiftF7: break;                          // Mix Buffer to Area (Einsetzen)
    case KeyF8: case KeyShiftF8: break;              // Paste from Buffer (Ersetzen)
    case KeyF9: case KeyShiftF9: break;              // save dialog (Speichern)
    case KeyF10: case KeyShiftF10: break;            // load dialog (Laden)
    case KeyF11: case KeyShiftF11: break;            // Slow Down (slow)
    case KeyF12: case KeyShiftF12: break;            // Speed Up (fast)
    case KeyHome: ES.PlaySpeed = ES.defPlaySpeed; PARAdisp(); break;
    case KeyLeft: RaisePlaySpeed(SmallRateStepHz, KeyMaxPlaySpeedHz); break;
    case KeyRight: LowerPlaySpeed(SmallRateStepHz); break;
    case KeyCtrlLeft: RaisePlaySpeed(LargeRateStepHz, KeyMaxPlaySpeedHz); break;
    case KeyCtrlRight: LowerPlaySpeed(LargeRateStepHz); break;
    }
}

}  // namespace

void RunKey(uint32_t key)
{
    if (key < 0x100) RunCharacterKey(key);
    else RunExtendedKey(key);
}

void MainLoop()
{
    platform::pc().set_quit_handler(QuitPrg);
    for (;;) {
        uint16_t x, y, buttons;
        if (mouse_now(x, y, buttons) == 0) {
            if (KeyWaiting()) RunKey(ReadKey());
        } else if (RunRegion(x, y, buttons)) {
            QuitPrg();
        }
    }
}
