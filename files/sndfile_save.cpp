// SvxSave and AiffSave: signed 8-bit samples under a header libsndfile writes.
#include <algorithm>

#include "files/file_error.h"
#include "files/safe_write.h"
#include "files/sndfile_formats.h"
#include "files/sndfile_io.h"
#include "state/edit_state.h"
#include "ui/error_line.h"

namespace {

constexpr uint32_t LargestSvxRateHz = 65535;  // the 16-bit rate of the 8SVX header
constexpr uint32_t ChunkBytes = 64 * 1024;    // even: whole stereo frames

int SaveFailed()
{
    FileError(SaveError);
    return -1;
}

// The samples as signed bytes, chunk by chunk; false when a write fails.
bool WriteSigned(SNDFILE* sound, const uint8_t* samples, uint32_t count)
{
    uint8_t chunk[ChunkBytes];
    for (uint32_t done = 0; done < count;) {
        const uint32_t part = std::min(count - done, ChunkBytes);
        for (uint32_t i = 0; i < part; ++i) chunk[i] = samples[done + i] ^ 0x80;
        if (sf_write_raw(sound, chunk, part) != part) return false;
        done += part;
    }
    return true;
}

// [first, end) in whole frames under the header of format, through a
// temporary file that replaces the target only once it is complete.
int SaveSigned8(const char* name, uint32_t first, uint32_t end, uint32_t rate, int format)
{
    end = std::min(end, ES.VOClength);
    first = std::min(first, end);
    SF_INFO info{};
    info.samplerate = static_cast<int>(rate);
    info.channels = ES.Stereo == 1 ? 2 : 1;
    info.format = format | SF_FORMAT_PCM_S8;
    if (!sf_format_check(&info)) return SaveFailed();
    const uint32_t count = (end - first) / info.channels * info.channels;
    SafeFile file;
    if (SafeOpen(file, name)) {
        SNDFILE* sound = OpenSndfile(file.file, SFM_WRITE, info);
        const bool written = sound != nullptr && WriteSigned(sound, ES.VOCp + first, count);
        const bool closed = sound != nullptr && sf_close(sound) == 0;
        file.failed = !written || !closed;
    }
    if (!SafeCommit(file)) return SaveFailed();
    return 0;
}

}  // namespace

int SvxSave(const char* name, uint32_t first, uint32_t end, uint32_t rate)
{
    // libsndfile writes a stereo 8SVX file's channels interleaved, not one
    // after the other as the format keeps them.
    if (rate > LargestSvxRateHz || ES.Stereo == 1) return SaveFailed();
    return SaveSigned8(name, first, end, rate, SF_FORMAT_SVX);
}

int AiffSave(const char* name, uint32_t first, uint32_t end, uint32_t rate)
{
    return SaveSigned8(name, first, end, rate, SF_FORMAT_AIFF);
}
