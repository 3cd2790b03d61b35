#include "effects/echo_pass.h"

#include <algorithm>

#include "effects/delay_mix.h"

namespace effect {
namespace {

// The delayed byte counts 4, the byte at the target 3: silence stays silence.
constexpr DelayMix EchoMix{4, 3, 6, 21};
constexpr uint32_t MsPerSecond = 1000;
constexpr int64_t TileBytes = 1 << 12;

}  // namespace

uint16_t DelayBytes(uint8_t stereo, uint32_t playSpeed, uint32_t ms)
{
    const uint32_t bytesPerMs = (stereo + 1u) * playSpeed / MsPerSecond;
    return static_cast<uint16_t>(WholeFrames(bytesPerMs * ms, stereo != 0));
}

// The passes run together, each over tiles of TileBytes iterations from the
// top down, so that a tile is still in the cache when the next pass comes to
// it. Pass p + 1 needs pass p's results at and d below each target, so it
// trails pass p by lag tiles (lag * TileBytes >= d); within one round the
// passes run in order. The bytes come out as from the passes one after the
// other.
void EchoPasses(Sound& sound, uint32_t start, uint32_t end, uint32_t d, uint32_t passes)
{
    if (end <= start) return;
    const int64_t lag = (d + TileBytes - 1) / TileBytes;
    const int64_t tiles = (int64_t{end} - start + TileBytes - 1) / TileBytes;
    for (int64_t round = 0; round < tiles + (int64_t{passes} - 1) * lag; ++round) {
        for (uint32_t p = 0; p < passes; ++p) {
            const int64_t tile = round - p * lag;
            const int64_t lowest = int64_t{start} + 2ll * d * p + 1;  // the pass's range (start + 2dp, end]
            if (tile < 0 || tile >= tiles || lowest > end) continue;
            const int64_t top = int64_t{end} - tile * TileBytes;
            const int64_t bottom = std::max(top - TileBytes + 1, lowest);
            if (bottom > top) continue;
            MixDelayed<EchoMix>(sound.bytes, static_cast<uint32_t>(bottom), static_cast<uint32_t>(top), d);
        }
    }
}

}  // namespace effect
