#include "files/file_commands.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/edit_state.h"
#include "files/file_dialog.h"
#include "files/file_error.h"
#include "files/load_target.h"
#include "files/voc.h"
#include "files/wav.h"
#include "ui/mouse.h"
#include "ui/panel.h"
#include "ui/vga.h"
#include "ui/view.h"

namespace {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

constexpr uint8_t UpperScreen = 0;  // GraphLoesch: rows 0-255

bool StartsWithRiff(std::FILE* file)
{
    char start[4] = {};
    return std::fread(start, 1, sizeof start, file) == sizeof start && std::memcmp(start, "RIFF", 4) == 0;
}

bool EndsWithWav(const char* name)
{
    const size_t length = std::strlen(name);
    if (length < 4) return false;
    const char* end = name + length - 4;
    return end[0] == '.' && (end[1] | 0x20) == 'w' && (end[2] | 0x20) == 'a' && (end[3] | 0x20) == 'v';
}

// A listed file that cannot be opened says so, and the name shown stays
// the one of the sound in the buffer.
void LoadFile(const char* name, const char* previous_name)
{
    bool riff = false;
    {
        FileHandle file(OpenForLoad(name), std::fclose);
        if (!file) {
            std::snprintf(ES.FileName, sizeof ES.FileName, "%s", previous_name);
            FileError(OpenError);
            return;
        }
        riff = StartsWithRiff(file.get());
    }
    if (riff) WAVload(name);
    else VOCload(name);
}

}  // namespace

void Laden()
{
    char previous_name[sizeof ES.FileName];
    std::memcpy(previous_name, ES.FileName, sizeof previous_name);
    char name[FullNameBytes];
    mouse_(0);
    if (Fileliste(name, FileMode::Load) != -1) {
        printload();
        LoadFile(name, previous_name);
    }
    PARAdisp();
    RedrawView(0);
    mouse_(1);
}

void Speichern()
{
    char name[FullNameBytes];
    mouse_(1);
    if (Fileliste(name, FileMode::Save) != -1) {
        printsave();
        if (ES.SaveHeader && EndsWithWav(name)) WAVsave(name, ES.Ferste, ES.Fletzte, ES.PlaySpeed);
        else VOCsave(name, ES.Ferste, ES.Fletzte, ES.PlaySpeed);
    }
    PARAdisp();
    GraphLoesch(UpperScreen);
    mouse_(1);
    RedrawView(1);
}
