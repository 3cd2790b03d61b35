/*
 * Writes a changed, non-empty sound as a VOC file under the name the PC gives, then gives it a
 * description of the local date and time. Changed is cleared only after the VOC write succeeds.
 */
#include "files/unsaved_sound.h"

#include <ctime>

#include "files/dir_listing.h"
#include "files/file_dialog.h"
#include "files/voc.h"
#include "platform/pc.h"
#include "state/edit_state.h"

namespace {

// "Ungesichert am 14.12.2026 um 23:59", within the 36 characters of a description.
void DescribeNow(char (&text)[DescriptionChars + 1])
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The text fills 34 characters: 15 for "Ungesichert am ", 10 for the date, 4 for " um " and 5
    // for the time.
    std::strftime(text, sizeof text, "Ungesichert am %d.%m.%Y um %H:%M", &local);
}

}  // namespace

void KeepUnsavedSound()
{
    char name[FullNameBytes];
    if (!ES.Changed || ES.VOClast == 0 || !platform::pc().unsaved_sound_name(name, sizeof name)) return;
    if (!VOCwrite(name, 0, ES.VOClast, ES.PlaySpeed)) return;
    char description[DescriptionChars + 1];
    DescribeNow(description);
    WriteDescription(name, description);
    ES.Changed = 0;
}
