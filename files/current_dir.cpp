/*
 * Keeps the browser's directory as a drive text plus a stack of names in the edit state. Entering
 * a directory pushes a name, leaving pops one, and choosing a drive empties the stack.
 * CurrentDirectory joins them with backslashes.
 */
#include "files/current_dir.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "state/edit_state.h"

std::string CurrentDirectory()
{
    std::string text(ES.Drive, strnlen(ES.Drive, sizeof ES.Drive));
    text += '\\';
    for (int i = 0; i < ES.maxPath && i < MaxPathLevels; ++i) {
        text.append(ES.Paths[i], strnlen(ES.Paths[i], sizeof ES.Paths[i]));
        text += '\\';
    }
    return text;
}

void EnterDirectory(const char* name)
{
    // A count outside 0..11 pushes nothing, so Paths is never indexed past its twelve slots.
    if (ES.maxPath < 0 || ES.maxPath >= MaxPathLevels) return;
    std::snprintf(ES.Paths[ES.maxPath], sizeof ES.Paths[ES.maxPath], "%s", name);
    ++ES.maxPath;
}

void LeaveDirectory()
{
    if (ES.maxPath > 0) --ES.maxPath;
}

void ChooseDrive(char letter)
{
    ES.Drive[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (ES.Drive[1] != ':') std::snprintf(ES.Drive, sizeof ES.Drive, "%c:", ES.Drive[0]);
    ES.maxPath = 0;
}
