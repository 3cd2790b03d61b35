#include "files/load_target.h"

#include <algorithm>
#include <cstring>

#include "core/edit_state.h"
#include "core/fill.h"
#include "edit/undo.h"
#include "platform/page_fill.h"
#include "platform/pc.h"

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
    // The sound as it was and as it becomes; the silence behind it is not kept.
    SaveEditBytes(target.start, std::max<uint64_t>(ES.VOClast, uint64_t{target.start} + target.size));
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

void PutSamples(LoadTarget& target, std::FILE* file, uint32_t count)
{
    target.write += static_cast<uint32_t>(std::fread(ES.VOCp + target.write, 1, count, file));
}

void PutSilence(LoadTarget& target, uint32_t count)
{
    std::memset(ES.VOCp + target.write, SilenceByte, count);
    target.write += count;
}

uint32_t PutConverted(LoadTarget& target, std::FILE* file, SampleCoding coding, uint64_t bytes)
{
    const uint32_t size = SampleBytes(coding);
    uint64_t samples = std::min<uint64_t>(bytes / size, RoomLeft(target));
    uint8_t chunk[ConvertChunkBytes];
    const uint32_t written_before = target.write;
    while (samples > 0) {
        const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(samples, sizeof chunk / size));
        const uint32_t got = static_cast<uint32_t>(std::fread(chunk, size, want, file));
        ConvertTo8(coding, chunk, ES.VOCp + target.write, got);
        target.write += got;
        samples -= got;
        if (got < want) break;
    }
    return target.write - written_before;
}

void SetLastToLoaded(const LoadTarget& target)
{
    ES.VOClast = target.start == 0 ? target.write : std::max(target.old_last, target.write);
    ES.Zoom[1][0] = ES.VOClast;
}

// The fill of a load at offset 0 is done last, behind the loaded samples
// only: the result is the same as filling first, without writing the
// loaded part of the buffer twice.
void FinishLoad(const LoadTarget& target)
{
    if (target.start != 0) return;
    const uint32_t end = FillEnd();
    const uint32_t from = target.write;
    if (from < end) platform::page_fill(ES.VOCp + from, end - from, SilenceByte);
}
