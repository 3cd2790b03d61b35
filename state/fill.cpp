#include "state/fill.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Copies of the pattern are taken from the start of the filled area, at most
// this much at a time, so that the source stays in the processor's cache.
constexpr size_t CopyChunkBytes = 64 * 1024;

}  // namespace

void fill(void* dst, uint32_t count, uint32_t value)
{
    if (count == 0) return;
    auto* out = static_cast<uint8_t*>(dst);
    const size_t bytes = size_t{count} * sizeof value;
    std::memcpy(out, &value, sizeof value);
    // Every copy starts at a multiple of the word size, so the pattern lines up.
    for (size_t done = sizeof value; done < bytes;) {
        size_t n = std::min({done, bytes - done, CopyChunkBytes});
        std::memcpy(out + done, out, n);
        done += n;
    }
}

uint32_t ErasedBytes(uint32_t length)
{
    constexpr uint32_t SmallestErase = 11;
    return length < SmallestErase ? 0 : (length / 4 - 1) * 4;
}

void EraseToSilence(uint8_t* from, uint32_t length) { fill(from, ErasedBytes(length) / 4, SilenceWord); }
