#include "files/file_commands.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "files/current_dir.h"
#include "files/dir_listing.h"
#include "files/file_dialog.h"
#include "files/sound_files.h"
#include "platform/pc.h"
#include "state/edit_state.h"
#include "state/range.h"
#include "ui/mouse.h"
#include "ui/panel.h"
#include "ui/vga_draw.h"
#include "ui/view.h"

namespace {

constexpr uint8_t UpperScreen = 0;  // GraphLoesch: rows 0-255

// The window's title names the file last loaded or saved: the full name's
// last part.
void SetLastFile(const char* full_name)
{
    const std::string full(full_name);
    const std::string name = full.substr(full.find_last_of("\\:") + 1);  // npos + 1 is 0
    std::memset(ES.LastFile, 0, sizeof ES.LastFile);
    name.copy(ES.LastFile, sizeof ES.LastFile - 1);
}

// A failed save of a new file leaves no file behind, and then no
// description of it either; a file saved over keeps its own.
void DropDescriptionOfMissing(const char* name)
{
    constexpr uint8_t AnyFile
        = platform::AttrReadOnly | platform::AttrHidden | platform::AttrSystem | platform::AttrArchive;
    platform::DosFind found;
    if (!platform::pc().dos_find_first(name, AnyFile, found)) platform::pc().dos_remove(DescriptionName(name).c_str());
}

// Loads the chosen file at Ferste. One that cannot be opened leaves the
// name shown the one of the sound in the buffer. A load at the start
// replaces the sound: it is unchanged since that load.
void LoadChosen(const char* name, const char (&previous_name)[sizeof ES.FileName])
{
    printload();
    if (LoadSound(name)) {
        SetLastFile(name);
        if (ES.Ferste == 0) ES.Changed = 0;
    } else {
        std::memcpy(ES.FileName, previous_name, sizeof previous_name);
    }
}

// The browser's directory becomes the folder of a full DOS name "D:\SUB\NAME".
void ChooseFolderOf(const std::string& full)
{
    ChooseDrive(full[0]);
    const size_t name_start = full.find_last_of('\\') + 1;
    for (size_t at = full.find('\\') + 1; at < name_start;) {
        const size_t end = full.find('\\', at);
        EnterDirectory(full.substr(at, end - at).c_str());
        at = end + 1;
    }
}

}  // namespace

void Laden()
{
    char previous_name[sizeof ES.FileName];
    std::memcpy(previous_name, ES.FileName, sizeof previous_name);
    char name[FullNameBytes];
    mouse_(0);
    if (Fileliste(name, FileMode::Load) != -1) LoadChosen(name, previous_name);
    PARAdisp();
    RedrawView(Panel::Keep);
    mouse_(1);
}

void LoadHandedFile(const char* name)
{
    char previous_name[sizeof ES.FileName];
    std::memcpy(previous_name, ES.FileName, sizeof previous_name);
    const std::string full(name);
    ChooseFolderOf(full);
    std::snprintf(ES.FileName, sizeof ES.FileName, "%s", full.substr(full.find_last_of('\\') + 1).c_str());
    ES.Ferste = range(static_cast<uint8_t>(Scope::All), RangeEnd::Start);
    ES.Fletzte = range(static_cast<uint8_t>(Scope::All), RangeEnd::End);
    mouse_(0);
    LoadChosen(name, previous_name);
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
        if (SaveSound(name, ES.Ferste, ES.Fletzte, ES.PlaySpeed) == 0) {
            SetLastFile(name);
            if (ES.Ferste == 0 && ES.Fletzte >= ES.VOClast) ES.Changed = 0;
        } else {
            DropDescriptionOfMissing(name);
        }
    }
    PARAdisp();
    GraphLoesch(UpperScreen);
    mouse_(1);
    RedrawView(Panel::Redraw);
}
