/*
 * Picks a reader by a file's first four bytes and a writer by the name's extension. LoadSound
 * opens the file only to sniff it and closes it again before the chosen loader reopens it by name.
 * SaveSound hands the whole range on to WAVsave, SvxSave, AiffSave or VOCsave.
 */
#include "files/sound_files.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>

#include <strings.h>

#include "files/file_error.h"
#include "files/load_target.h"
#include "files/sndfile_formats.h"
#include "files/voc.h"
#include "files/voc_format.h"
#include "files/wav.h"
#include "state/edit_state.h"
#include "ui/error_line.h"

namespace {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

enum class Kind { Wav, Voc, Other };

// The reader a file's first bytes ask for.
Kind KindOf(std::FILE* file)
{
    char start[4] = {};
    // A file shorter than four bytes counts as Other, so it goes through SndfileLoad and then
    // VOCload.
    if (std::fread(start, 1, sizeof start, file) != sizeof start) return Kind::Other;
    if (std::memcmp(start, "RIFF", 4) == 0) return Kind::Wav;
    if (std::memcmp(start, voc::Signature, voc::SignatureTestBytes) == 0) return Kind::Voc;
    return Kind::Other;
}

// True when the name ends in one of the extensions, in any case.
bool EndsWith(const char* name, std::initializer_list<const char*> extensions)
{
    // The last dot decides, so "a.voc.wav" matches "WAV"; a name with no dot never matches.
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr) return false;
    for (const char* extension : extensions)
        if (::strcasecmp(dot + 1, extension) == 0) return true;
    return false;
}

}  // namespace

bool LoadSound(const char* name)
{
    Kind kind = Kind::Other;
    {
        FileHandle file(OpenForLoad(name), std::fclose);
        if (!file) {
            FileError(OpenError);
            return false;
        }
        kind = KindOf(file.get());
    }
    // LoadSound returns true whatever the loader then reports.
    if (kind == Kind::Wav) WAVload(name);
    else if (kind == Kind::Voc || SndfileLoad(name) < 0) VOCload(name);  // a VOC file, or raw samples
    return true;
}

int SaveSound(const char* name, uint32_t first, uint32_t end, uint32_t rate)
{
    // The checks run in this order; with SaveHeader 0 every name reaches VOCsave, which then
    // writes raw samples.
    if (ES.SaveHeader && EndsWith(name, {"WAV"})) return WAVsave(name, first, end, rate);
    if (ES.SaveHeader && EndsWith(name, {"IFF", "8SV"})) return SvxSave(name, first, end, rate);
    if (ES.SaveHeader && EndsWith(name, {"AIF"})) return AiffSave(name, first, end, rate);
    return VOCsave(name, first, end, rate);
}
