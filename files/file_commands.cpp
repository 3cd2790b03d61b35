#include "files/file_commands.h"

#include <cstring>

#include "core/edit_state.h"
#include "files/file_dialog.h"
#include "files/sound_files.h"
#include "ui/mouse.h"
#include "ui/panel.h"
#include "ui/vga.h"
#include "ui/view.h"

namespace {

constexpr uint8_t UpperScreen = 0;  // GraphLoesch: rows 0-255

}  // namespace

void Laden()
{
    char previous_name[sizeof ES.FileName];
    std::memcpy(previous_name, ES.FileName, sizeof previous_name);
    char name[FullNameBytes];
    mouse_(0);
    if (Fileliste(name, FileMode::Load) != -1) {
        printload();
        // A listed file that cannot be opened: the name shown stays the one
        // of the sound in the buffer.
        if (!LoadSound(name)) std::memcpy(ES.FileName, previous_name, sizeof previous_name);
    }
    PARAdisp();
    RedrawView(Panel::Keep);
    mouse_(1);
}

void Speichern()
{
    char name[FullNameBytes];
    mouse_(1);
    if (Fileliste(name, FileMode::Save) != -1) {
        printsave();
        SaveSound(name, ES.Ferste, ES.Fletzte, ES.PlaySpeed);
    }
    PARAdisp();
    GraphLoesch(UpperScreen);
    mouse_(1);
    RedrawView(Panel::Redraw);
}
