#include "effects/trim_silence.h"

#include <algorithm>
#include <cstring>

namespace effect {
namespace {

constexpr uint32_t MinQuietRun = 392;      // shorter quiet stretches stay
constexpr uint32_t WidenedRange = 393;     // what a range shorter than MinQuietRun grows to
constexpr uint32_t MaxFill = 32768;        // the fill counter is a signed 16-bit number
constexpr uint8_t Silence = 127;

}  // namespace

void TrimSilence(Sound& sound, uint32_t start, uint32_t end, int16_t varia)
{
    const uint64_t widened = end - start < MinQuietRun ? uint64_t{start} + WidenedRange : end;
    end = static_cast<uint32_t>(std::min<uint64_t>(widened, sound.capacity));
    uint8_t* x = sound.bytes;
    const int quietLow = 128 - varia;
    const int quietHigh = 128 + varia;
    uint32_t last = start;
    uint32_t run = 0;
    for (uint32_t i = start; i < end; ++i) {
        if (x[i] >= quietLow && x[i] <= quietHigh) {
            ++run;
            continue;
        }
        if (run >= MinQuietRun) std::memset(x + last, Silence, std::min(i - last, MaxFill));
        run = 0;
        last = i;
    }
}

}  // namespace effect
