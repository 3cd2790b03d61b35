/*
 * Dispatches the editor's input to its commands. Each turn of MainLoop first loads a file the host
 * has handed over, then polls the mouse, and reads a key only when no button is down. Every turn
 * is bracketed by UndoBeginCommand and UndoEndCommand, so whatever it does forms one undo step.
 * RunKey tries the command table first, so a key listed there never reaches the switches below;
 * codes under 0x100 then go to the character switch and the rest to the extended one.
 */
#include "core/main_loop.h"

#include "core/command_keys.h"
#include "core/commands.h"
#include "core/startup.h"
#include "edit/undo.h"
#include "files/file_commands.h"
#include "files/file_dialog.h"
#include "platform/keys.h"
#include "platform/pc.h"
#include "sound/record.h"
#include "sound/transport.h"
#include "state/edit_state.h"
#include "ui/mouse.h"
#include "ui/panel.h"
#include "ui/view.h"

namespace {

using namespace keycode;

// Keys with a character that are no editing command's.
void RunCharacterKey(uint32_t key)
{
    // Upper and lower case are distinct codes here: 'b' and 'B' pass different values to
    // SetEinheit, and 'x' zooms out while 'X' fits the view to VOClast.
    switch (key) {
    case Tab: Digital(ES.Auss0, ES.Auss1); break;
    case Enter: PlayArea(); break;
    case CtrlX: FullView(ES.VOClength); break;
    case CtrlY: RedoCommand(); break;
    case CtrlZ: UndoCommand(); break;
    case ' ': PlayAll(); break;
    case 'b': SetEinheit(1); break;
    case 'B': SetEinheit(2); break;
    case 'd': ES.DispCurrent = !ES.DispCurrent; break;
    case 'D': ES.FullOszi = !ES.FullOszi; break;
    case 'o':
    case 'O': Oszi(0); break;
    case 'Q': QuitPrg();
    case 's':
        ES.Stereo = !ES.Stereo;
        RedrawView(Panel::Redraw);
        break;
    case 'x': ZoomOut(); break;
    case 'X': FullView(ES.VOClast); break;
    case 'y': ZoomIn(); break;
    }
}

void RunExtendedKey(uint32_t key)
{
    switch (key) {
    case ShiftTab: Digital(0, ES.VOClength); break;
    case F2:
    case F3:
    case F4: PARAdisp(); break;
    case F5:
        // SetRepeat gets 2 while repeat is on and 1 while it is off.
        SetRepeat(ES.Repeat ? 2 : 1);
        PARAdisp();
        break;
    case Home:
        ES.PlaySpeed = ES.defPlaySpeed;
        PARAdisp();
        break;
    // Left raises the rate and Right lowers it, by 100 Hz or, with Ctrl, by 1000 Hz. At 99,950 Hz,
    // Left stops at 100,000 rather than reaching 100,050.
    case Left: RaisePlaySpeed(SmallRateStepHz, KeyMaxPlaySpeedHz); break;
    case Right: LowerPlaySpeed(SmallRateStepHz); break;
    case CtrlLeft: RaisePlaySpeed(LargeRateStepHz, KeyMaxPlaySpeedHz); break;
    case CtrlRight: LowerPlaySpeed(LargeRateStepHz); break;
    }
}

}  // namespace

void RunKey(uint32_t key)
{
    if (RunCommandKey(key)) return;
    if (key < 0x100) RunCharacterKey(key);
    else RunExtendedKey(key);
}

void MainLoop()
{
    platform::pc().set_quit_handler(QuitPrg);
    for (;;) {
        uint16_t x, y, buttons;
        char handed_file[FullNameBytes];
        UndoBeginCommand();
        // The handed file is checked before the mouse, so it loads even while a button is held.
        if (platform::pc().take_file_request(handed_file, sizeof handed_file)) {
            LoadHandedFile(handed_file);
        } else if (mouse_now(x, y, buttons) == 0) {
            if (KeyWaiting()) RunKey(ReadKey());
        } else if (RunRegion(x, y, buttons)) {
            QuitPrg();
        }
        UndoEndCommand();
    }
}
