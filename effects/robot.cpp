/*
 * Runs the echo passes over the range and grows the sound by the delay, but only after RobotFits
 * finds that the delay fits the buffer; the delay and the pass count both come from RobotParams.
 */
#include "effects/robot.h"

#include "effects/delay_mix.h"
#include "effects/echo_pass.h"

namespace effect {
namespace {

constexpr uint32_t VoiceStepsPerMs = 13;
constexpr uint32_t ExtraPasses = 9;

}  // namespace

uint16_t RobotDelay(const RobotParams& params)
{
    // Voice 26 gives 26 / 13 = 2 ms; a remainder is dropped, so voice 25 gives 1 ms.
    return DelayBytes(params.stereo, params.playSpeed, params.voice / VoiceStepsPerMs);
}

uint32_t RobotPasses(const RobotParams& params) { return params.length + ExtraPasses; }

bool RobotFits(const Sound& sound, uint32_t end, const RobotParams& params)
{
    return DelayFits(sound.capacity, end, RobotDelay(params));
}

bool Robot(Sound& sound, uint32_t start, uint32_t end, const RobotParams& params)
{
    if (!RobotFits(sound, end, params)) return false;
    const uint16_t d = RobotDelay(params);
    EchoPasses(sound, start, end, d, RobotPasses(params));
    GrowUsed(sound, d);
    return true;
}

}  // namespace effect
