/*
 * Splits an interleaved range into its two byte lanes, runs a mono effect on each lane as its own
 * buffer, and writes the results back.
 */
#include "effects/channels.h"

#include <vector>

namespace effect {

void EachChannel(Sound& sound, uint32_t start, uint32_t end, const MonoEffect& effect)
{
    end = EndInBuffer(sound, end);
    if (end <= start) return;
    std::vector<uint8_t> samples((end - start + 1) / 2);
    for (uint32_t first = start; first < end && first - start < 2; ++first) {
        uint8_t* x = sound.bytes + first;
        // With start 10 and end 15, the first lane gets n = 3 (10, 12, 14), and the second gets n
        // = 2 (11, 13).
        const uint32_t n = (end - first + 1) / 2;
        for (uint32_t k = 0; k < n; ++k) samples[k] = x[2 * k];
        Sound channel{samples.data(), n, n};
        effect(channel, 0, n);
        for (uint32_t k = 0; k < n; ++k) x[2 * k] = samples[k];
    }
}

}  // namespace effect
