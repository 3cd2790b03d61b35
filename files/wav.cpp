#include "files/wav.h"

#include <algorithm>
#include <memory>

#include "files/file_error.h"
#include "files/load_target.h"
#include "files/wav_format.h"
#include "state/edit_state.h"
#include "ui/error_line.h"

namespace {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The data chunk's samples: 8-bit ones go in as they are, others are
// converted. The used length ends with them. True when the file was cut.
bool LoadSamples(std::FILE* file, uint64_t file_size, const WavFormat& format)
{
    LoadTarget target = BeginLoad(file_size);
    std::fseek(file, static_cast<long>(format.data_offset), SEEK_SET);
    if (format.coding == SampleCoding::Unsigned8) {
        PutSamples(target, file, format.data_bytes);
    } else {
        // Whole frames only, so that a stereo file keeps its channel order.
        const uint64_t frame_bytes = uint64_t{SampleBytes(format.coding)} * format.channels;
        PutConverted(target, file, format.coding, format.data_bytes / frame_bytes * frame_bytes);
    }
    SetLastToLoaded(target);
    return FinishLoad(target);
}

}  // namespace

int WAVload(const char* name)
{
    FileHandle file(OpenForLoad(name), std::fclose);
    if (!file) return 0;
    const uint64_t file_size = FileSize(file.get());
    WavFormat format;
    if (!ReadWavFormat(file.get(), file_size, format)) {
        file.reset();
        FileError(WavFormatError);
        return 1;
    }
    ES.Stereo = static_cast<uint8_t>(format.channels - 1);
    ES.PlaySpeed = LimitedRate(format.rate);
    return LoadSamples(file.get(), file_size, format) ? 1 : 0;
}
