#include "files/load_target.h"

#include <algorithm>
#include <cstring>

#include "edit/undo.h"
#include "files/file_error.h"
#include "platform/page_fill.h"
#include "platform/pc.h"
#include "state/edit_state.h"
#include "state/fill.h"
#include "ui/error_line.h"

namespace {

constexpr uint32_t ConvertChunkBytes = 64 * 1024;

// End of the silence fill of a load at offset 0: floor(VOClength / 4) - 1
// whole 32-bit words from the start of the edit buffer.
uint32_t FillEnd()
{
    const uint32_t words = ES.VOClength / 4;
    return words == 0 ? 0 : (words - 1) * 4;
}

// The size a load counts with: the file size, or one byte less than the
// room after p when the file does not fit.
uint32_t ClippedSize(uint64_t file_size, uint32_t room)
{
    if (file_size <= room) return static_cast<uint32_t>(file_size);
    return room == 0 ? 0 : room - 1;
}

}  // namespace

uint32_t LimitedRate(uint64_t hz) { return static_cast<uint32_t>(std::clamp<uint64_t>(hz, MinRateHz, MaxRateHz)); }

std::FILE* OpenForLoad(const char* name) { return platform::pc().dos_open(name, "rb"); }

uint64_t FileSize(std::FILE* file)
{
    const long at = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, at, SEEK_SET);
    return size < 0 ? 0 : static_cast<uint64_t>(size);
}

LoadTarget BeginLoad(uint64_t file_size)
{
    LoadTarget target;
    target.start = std::min(ES.Ferste, ES.VOClength);
    target.write = target.start;
    target.old_last = ES.VOClast;
    target.size = ClippedSize(file_size, ES.VOClength - target.start);
    // The sound as it was and every byte the file can write; the silence
    // behind it is not kept.
    target.saved_end = std::max<uint64_t>(ES.VOClast, target.start + file_size);
    SaveEditBytes(target.start, target.saved_end);
    if (target.start == 0) {
        ES.ZoomNr = 0;
        ES.VOClast = target.size;
    } else if (target.start + target.size > ES.VOClast) {
        ES.VOClast = target.start + target.size;
    }
    ES.Zoom[1][0] = ES.VOClast;
    return target;
}

uint32_t RoomLeft(const LoadTarget& target) { return ES.VOClength - target.write; }

namespace {

// How many of count samples fit; the target notes a cut.
uint32_t Fitting(LoadTarget& target, uint64_t count)
{
    const uint32_t room = RoomLeft(target);
    if (count <= room) return static_cast<uint32_t>(count);
    target.cut = true;
    return room;
}

void ReadInto(LoadTarget& target, std::FILE* file, uint32_t count)
{
    target.write += static_cast<uint32_t>(std::fread(ES.VOCp + target.write, 1, count, file));
}

}  // namespace

bool PutSamples(LoadTarget& target, std::FILE* file, uint64_t count)
{
    ReadInto(target, file, Fitting(target, count));
    return !target.cut;
}

void PutRawFile(LoadTarget& target, std::FILE* file, uint64_t file_size)
{
    target.cut = file_size > target.size;
    ReadInto(target, file, target.size);
}

bool PutSilence(LoadTarget& target, uint64_t count)
{
    const uint32_t n = Fitting(target, count);
    std::memset(ES.VOCp + target.write, SilenceByte, n);
    target.write += n;
    return !target.cut;
}

bool PutConverted(LoadTarget& target, std::FILE* file, SampleCoding coding, uint64_t bytes)
{
    const uint32_t size = SampleBytes(coding);
    uint32_t samples = Fitting(target, bytes / size);
    uint8_t chunk[ConvertChunkBytes];
    while (samples > 0) {
        const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(samples, sizeof chunk / size));
        const uint32_t got = static_cast<uint32_t>(std::fread(chunk, size, want, file));
        ConvertTo8(coding, chunk, ES.VOCp + target.write, got);
        target.write += got;
        samples -= got;
        if (got < want) break;
    }
    return !target.cut;
}

bool PutBytes(LoadTarget& target, const uint8_t* bytes, uint64_t count)
{
    const uint32_t n = Fitting(target, count);
    const uint64_t end = uint64_t{target.write} + n;
    if (end > target.saved_end) {
        SaveEditBytes(static_cast<uint32_t>(target.saved_end), end);
        target.saved_end = end;
    }
    std::memcpy(ES.VOCp + target.write, bytes, n);
    target.write += n;
    return !target.cut;
}

void SetLastToLoaded(const LoadTarget& target)
{
    ES.VOClast = target.start == 0 ? target.write : std::max(target.old_last, target.write);
    ES.Zoom[1][0] = ES.VOClast;
}

// The fill of a load at offset 0 is done last, behind the loaded samples
// only: the result is the same as filling first, without writing the
// loaded part of the buffer twice.
bool FinishLoad(const LoadTarget& target)
{
    const uint32_t end = FillEnd();
    const uint32_t from = target.write;
    if (target.start == 0 && from < end) platform::page_fill(ES.VOCp + from, end - from, SilenceByte);
    if (target.cut) FileError(CutError);
    return target.cut;
}
