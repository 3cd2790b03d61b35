// Echo: a delayed copy of the work range mixed onto the sound behind it in
// one or more passes; the sound grows by the delay.
#pragma once

#include <cstdint>

#include "effects/sound.h"

namespace effect {

struct EchoParams {
    uint16_t ms;         // delay in milliseconds (echo)
    uint16_t passes;     // number of passes (anzahl)
    uint8_t stereo;      // the delay counts bytes of both channels
    uint32_t playSpeed;  // samples per second
};

uint16_t EchoDelay(const EchoParams& params);
// false when end + delay does not lie below the capacity.
bool EchoFits(const Sound& sound, uint32_t end, const EchoParams& params);

// Refuses, changing nothing and returning false, when the delay does not fit.
bool Echo(Sound& sound, uint32_t start, uint32_t end, const EchoParams& params);

}  // namespace effect
