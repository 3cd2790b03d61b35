/*
 * Converts the echo settings to a byte delay and refuses when end plus that delay reaches the
 * capacity. Otherwise it runs the passes and lengthens the sound by the delay.
 */
#include "effects/echo.h"

#include "effects/delay_mix.h"
#include "effects/echo_pass.h"

namespace effect {

uint16_t EchoDelay(const EchoParams& params) { return DelayBytes(params.stereo, params.playSpeed, params.ms); }

bool EchoFits(const Sound& sound, uint32_t end, const EchoParams& params)
{
    return DelayFits(sound.capacity, end, EchoDelay(params));
}

bool Echo(Sound& sound, uint32_t start, uint32_t end, const EchoParams& params)
{
    // The fits check comes first, so a refused echo leaves both the bytes and used unchanged.
    if (!EchoFits(sound, end, params)) return false;
    const uint16_t d = EchoDelay(params);
    EchoPasses(sound, start, end, d, params.passes);
    // This runs after the passes, which have written up to end + d.
    GrowUsed(sound, d);
    return true;
}

}  // namespace effect
