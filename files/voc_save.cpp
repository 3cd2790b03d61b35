// VOCsave: a range of the edit buffer as a Creative Voice File or raw.
#include <algorithm>

#include "files/file_error.h"
#include "files/safe_write.h"
#include "files/voc.h"
#include "files/voc_format.h"
#include "state/edit_state.h"
#include "ui/error_line.h"

namespace {

void PutLittleEndian(SafeFile& file, uint32_t value, int bytes)
{
    uint8_t out[4];
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
    SafeWrite(file, out, bytes);
}

void PutByte(SafeFile& file, uint8_t value) { SafeWrite(file, &value, 1); }

void PutBlockStart(SafeFile& file, voc::Block type, uint32_t length)
{
    PutByte(file, static_cast<uint8_t>(type));
    PutLittleEndian(file, length, 3);
}

void PutHeader(SafeFile& file, uint16_t version)
{
    SafeWrite(file, voc::Signature, sizeof voc::Signature - 1);
    PutByte(file, 0x1A);
    PutLittleEndian(file, voc::HeaderBytes, 2);
    PutLittleEndian(file, version, 2);
    PutLittleEndian(file, voc::VersionCheck(version), 2);
}

// Type 8: the rate of both channels together as a 16-bit time constant.
void PutExtended(SafeFile& file, uint32_t rate)
{
    const uint64_t both_channels_hz = (ES.Stereo + uint64_t{1}) * rate;
    const uint32_t time_constant = voc::Type8Base - static_cast<uint32_t>(voc::Type8ClockHz / both_channels_hz);
    PutBlockStart(file, voc::Block::Extended, voc::ExtendedParamBytes);
    PutLittleEndian(file, time_constant, 2);
    PutByte(file, 0);  // packing: 8-bit unsigned
    PutByte(file, ES.Stereo);
}

// Type 1 with its first samples; returns how many it holds.
uint32_t PutSoundData(SafeFile& file, uint32_t rate, uint32_t count)
{
    count = std::min(count, voc::MaxBlockLength - voc::SoundDataParamBytes);
    PutBlockStart(file, voc::Block::SoundData, count + voc::SoundDataParamBytes);
    PutByte(file, static_cast<uint8_t>(256u - voc::Type1ClockHz / rate));
    PutByte(file, 0);  // packing: 8-bit unsigned
    return count;
}

// Type 9 for the rates no time constant holds; returns how many samples it holds.
uint32_t PutNewSoundData(SafeFile& file, uint32_t rate, uint32_t count)
{
    count = std::min(count, voc::MaxBlockLength - voc::NewSoundParamBytes);
    PutBlockStart(file, voc::Block::NewSoundData, count + voc::NewSoundParamBytes);
    PutLittleEndian(file, rate, 4);
    PutByte(file, 8);                                    // bits per sample
    PutByte(file, static_cast<uint8_t>(ES.Stereo + 1));  // channels
    PutLittleEndian(file, voc::CodecUnsigned8, 2);
    PutLittleEndian(file, 0, 4);  // reserved
    return count;
}

// The samples in the first sound block, the rest in continuation blocks,
// each within the 24-bit block length.
void PutVocFile(SafeFile& file, const uint8_t* samples, uint32_t count, uint32_t rate)
{
    const bool new_format = rate < voc::Type9BelowHz;
    PutHeader(file, new_format ? voc::Version120 : voc::Version110);
    uint32_t done = 0;
    if (new_format) {
        done = PutNewSoundData(file, rate, count);
    } else {
        if (ES.Stereo == 1 || rate > voc::Type8AboveHz) PutExtended(file, rate);
        done = PutSoundData(file, rate, count);
    }
    SafeWrite(file, samples, done);
    while (done < count) {
        const uint32_t part = std::min(count - done, voc::MaxBlockLength);
        PutBlockStart(file, voc::Block::Continuation, part);
        SafeWrite(file, samples + done, part);
        done += part;
    }
    PutByte(file, static_cast<uint8_t>(voc::Block::Terminator));
}

// [first, end) as a VOC file with header, or as raw samples.
bool Write(const char* name, uint32_t first, uint32_t end, uint32_t rate, bool header)
{
    end = std::min(end, ES.VOClength);
    first = std::min(first, end);
    SafeFile file;
    if (!SafeOpen(file, name)) return false;
    if (header) PutVocFile(file, ES.VOCp + first, end - first, rate);
    else SafeWrite(file, ES.VOCp + first, end - first);
    return SafeCommit(file);
}

}  // namespace

int VOCsave(const char* name, uint32_t first, uint32_t end, uint32_t rate)
{
    if (Write(name, first, end, rate, ES.SaveHeader)) return 0;
    FileError(SaveError);
    return -1;
}

bool VOCwrite(const char* name, uint32_t first, uint32_t end, uint32_t rate)
{
    return Write(name, first, end, rate, true);
}
