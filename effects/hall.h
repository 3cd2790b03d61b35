// Hall: one reflection a thirteenth of a second behind the work range,
// louder than an echo; the sound grows by the delay.
#pragma once

#include <cstdint>

#include "effects/sound.h"

namespace effect {

struct HallParams {
    uint8_t stereo;
    uint32_t playSpeed;
};

// ((stereo + 1) * playSpeed) div 13 bytes, in stereo rounded down to whole
// frames.
uint32_t HallDelay(const HallParams& params);

// A range whose reflection would pass the end of the buffer is shortened so
// that the last byte written is the buffer's last; a delay as long as the
// buffer mixes nothing.
void Hall(Sound& sound, uint32_t start, uint32_t end, const HallParams& params);

}  // namespace effect
