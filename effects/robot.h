// Robot voice: a very short echo in ten to sixteen passes.
#pragma once

#include <cstdint>

#include "effects/sound.h"

namespace effect {

struct RobotParams {
    uint16_t voice;   // delay in thirteenths of a millisecond (Recho)
    uint16_t length;  // the robot runs length + 9 passes (Ranzahl)
    uint8_t stereo;
    uint32_t playSpeed;
};

// Whole milliseconds of voice div 13 as bytes, held in 16 bits.
uint16_t RobotDelay(const RobotParams& params);
uint32_t RobotPasses(const RobotParams& params);
bool RobotFits(const Sound& sound, uint32_t end, const RobotParams& params);

// Refuses, changing nothing and returning false, when the delay does not fit.
bool Robot(Sound& sound, uint32_t start, uint32_t end, const RobotParams& params);

}  // namespace effect
