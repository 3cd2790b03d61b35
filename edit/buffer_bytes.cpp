#include "edit/buffer_bytes.h"

#include <algorithm>
#include <cstring>

#include "platform/page_fill.h"
#include "state/fill.h"

namespace {

// How many of n bytes from `at` on lie within the capacity.
uint32_t Fitting(uint32_t at, uint32_t n, uint32_t capacity) { return at >= capacity ? 0 : std::min(n, capacity - at); }

}  // namespace

uint32_t AreaLength(uint32_t start, uint32_t end, uint32_t capacity)
{
    end = std::min(end, capacity);
    return start < end ? end - start : 0;
}

bool CopyToClip(const SampleBuffer& edit, uint32_t start, uint32_t n, SampleBuffer& clip)
{
    if (n > clip.capacity) return false;
    std::memcpy(clip.bytes, edit.bytes + start, n);
    clip.used = n;
    return true;
}

void RemoveArea(SampleBuffer& edit, uint32_t start, uint32_t end)
{
    const uint32_t e = std::min(end, edit.used);
    if (start >= e) return;  // the area starts at or beyond the end of the sound
    const uint32_t removed = e - start;
    if (removed <= 2 || removed >= edit.used) return;
    std::memmove(edit.bytes + start, edit.bytes + e, edit.capacity - e);
    edit.used -= removed;
    platform::page_fill(edit.bytes + edit.used, removed, SilenceByte);
}

void PasteClip(SampleBuffer& edit, uint32_t at, const SampleBuffer& clip)
{
    const uint32_t n = Fitting(at, clip.used, edit.capacity);
    if (n == 0) return;
    std::memcpy(edit.bytes + at, clip.bytes, n);
    edit.used = std::max(edit.used, at + n);
}

bool InsertFits(const SampleBuffer& edit, uint32_t areaEnd, const SampleBuffer& clip)
{
    return areaEnd <= edit.capacity && clip.used < edit.capacity - areaEnd;
}

void InsertClip(SampleBuffer& edit, uint32_t at, const SampleBuffer& clip)
{
    const uint32_t n = Fitting(at, clip.used, edit.capacity);
    if (n == 0) return;
    std::memmove(edit.bytes + at + n, edit.bytes + at, edit.capacity - at - n);
    std::memcpy(edit.bytes + at, clip.bytes, n);
    const uint64_t last = uint64_t{edit.used > at ? edit.used : at} + clip.used;
    edit.used = static_cast<uint32_t>(std::min<uint64_t>(last, edit.capacity));
}

// (4c + 4x) div 6 is 2s div 3 with s = c + x, and for s up to 510 that is
// the high half of s * 43691 (43691 / 65536 exceeds 2/3 by less than the
// gap to the next whole number). In 16-bit lanes the mix loop vectorizes
// with one multiply-high a lane.
uint8_t MixByte(uint8_t clip, uint8_t edit)
{
    const uint32_t s = clip + edit;
    const auto q = static_cast<int16_t>((s * 43691u) >> 16);
    return static_cast<uint8_t>(std::clamp<int16_t>(static_cast<int16_t>(q - 31), 0, 255));
}

void MixClip(SampleBuffer& edit, uint32_t at, const SampleBuffer& clip)
{
    const uint32_t n = Fitting(at, clip.used, edit.capacity);
    uint8_t* out = edit.bytes + at;
    const uint8_t* in = clip.bytes;
    for (uint32_t i = 0; i < n; ++i) out[i] = MixByte(in[i], out[i]);
}

// Where the ranges overlap by k bytes, byte i's exchange touches only bytes
// that the exchanges of the k bytes before it left alone, so the order is
// kept by exchanging blocks of k bytes one after another.
void SwapBlocks(SampleBuffer& edit, uint32_t a, uint32_t b, uint32_t n)
{
    const uint32_t low = std::min(a, b), high = std::max(a, b);
    n = Fitting(high, n, edit.capacity);
    const uint32_t k = high - low;
    if (k == 0) return;
    for (uint32_t done = 0; done < n; done += k) {
        const uint32_t block = std::min(k, n - done);
        std::swap_ranges(edit.bytes + low + done, edit.bytes + low + done + block, edit.bytes + high + done);
    }
}

void SwapPairs(SampleBuffer& edit, uint32_t start, uint32_t end)
{
    if (edit.capacity < 2) return;
    end = std::min(end, edit.capacity - 1);
    for (uint32_t i = start; i < end; i += 2) std::swap(edit.bytes[i], edit.bytes[i + 1]);
}

void EraseArea(SampleBuffer& edit, uint32_t start, uint32_t end)
{
    const uint32_t n = AreaLength(start, end, edit.capacity);
    if (n > 0) EraseToSilence(edit.bytes + start, n);
}
