#include "effects/echo_pass.h"

#include "effects/delay_mix.h"

namespace effect {
namespace {

// The delayed byte counts 4, the byte at the target 3: silence stays silence.
constexpr DelayMix EchoMix{4, 3, 6, 21};
constexpr uint32_t MsPerSecond = 1000;

}  // namespace

uint16_t DelayBytes(uint8_t stereo, uint32_t playSpeed, uint32_t ms) {
    const uint32_t bytesPerMs = (stereo + 1u) * playSpeed / MsPerSecond;
    return static_cast<uint16_t>(bytesPerMs * ms);
}

void EchoPasses(Sound& sound, uint32_t start, uint32_t end, uint32_t d, uint32_t passes) {
    for (uint32_t p = 0; p < passes; ++p) {
        const uint64_t lower = uint64_t{start} + 2ull * d * p;
        if (lower >= end) break;   // the lower end only moves up
        MixDelayed<EchoMix>(sound.bytes, static_cast<uint32_t>(lower) + 1, end, d);
    }
}

}  // namespace effect
