// WAVsave: a range of the edit buffer as a canonical 44-byte-header WAV file.
#include <algorithm>

#include "files/file_error.h"
#include "files/safe_write.h"
#include "files/wav.h"
#include "state/edit_state.h"
#include "ui/error_line.h"

namespace {

constexpr uint32_t FormatChunkBytes = 16;                                    // plain PCM "fmt " chunk
constexpr uint32_t HeaderBytesAfterRiffSize = 4 + 8 + FormatChunkBytes + 8;  // "WAVE", fmt chunk, data header
// The most data whose padded length and header the 32-bit RIFF size still counts.
constexpr uint32_t LargestDataBytes = UINT32_MAX - HeaderBytesAfterRiffSize - 1;
constexpr uint16_t TagPcm = 0x0001;
constexpr uint16_t BitsPerSample = 8;

void PutLittleEndian(SafeFile& file, uint32_t value, int bytes)
{
    uint8_t out[4];
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
    SafeWrite(file, out, bytes);
}

void PutId(SafeFile& file, const char* id) { SafeWrite(file, id, 4); }

// RIFF chunks are padded to an even length.
void PutHeader(SafeFile& file, uint32_t data_bytes, uint32_t rate, uint16_t channels)
{
    PutId(file, "RIFF");
    PutLittleEndian(file, HeaderBytesAfterRiffSize + data_bytes + data_bytes % 2, 4);
    PutId(file, "WAVE");
    PutId(file, "fmt ");
    PutLittleEndian(file, FormatChunkBytes, 4);
    PutLittleEndian(file, TagPcm, 2);
    PutLittleEndian(file, channels, 2);
    PutLittleEndian(file, rate, 4);
    PutLittleEndian(file, rate * channels, 4);  // bytes a second
    PutLittleEndian(file, channels, 2);         // bytes a frame
    PutLittleEndian(file, BitsPerSample, 2);
    PutId(file, "data");
    PutLittleEndian(file, data_bytes, 4);
}

}  // namespace

int WAVsave(const char* name, uint32_t first, uint32_t end, uint32_t rate)
{
    end = std::min(end, ES.VOClength);
    first = std::min(first, end);
    const uint16_t channels = ES.Stereo == 1 ? 2 : 1;
    const uint32_t data_bytes = std::min(end - first, LargestDataBytes) / channels * channels;
    SafeFile file;
    if (SafeOpen(file, name)) {
        PutHeader(file, data_bytes, rate, channels);
        SafeWrite(file, ES.VOCp + first, data_bytes);
        if (data_bytes % 2) SafeWrite(file, "", 1);
    }
    if (!SafeCommit(file)) {
        FileError(SaveError);
        return -1;
    }
    return 0;
}
