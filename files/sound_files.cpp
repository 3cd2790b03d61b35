#include "files/sound_files.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "files/file_error.h"
#include "files/load_target.h"
#include "files/voc.h"
#include "files/wav.h"
#include "state/edit_state.h"
#include "ui/error_line.h"

namespace {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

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

}  // namespace

bool LoadSound(const char* name)
{
    bool riff = false;
    {
        FileHandle file(OpenForLoad(name), std::fclose);
        if (!file) {
            FileError(OpenError);
            return false;
        }
        riff = StartsWithRiff(file.get());
    }
    if (riff) WAVload(name);
    else VOCload(name);
    return true;
}

int SaveSound(const char* name, uint32_t first, uint32_t end, uint32_t rate)
{
    if (ES.SaveHeader && EndsWithWav(name)) return WAVsave(name, first, end, rate);
    return VOCsave(name, first, end, rate);
}
