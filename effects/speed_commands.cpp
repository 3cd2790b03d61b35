#include "effects/speed_commands.h"

#include "core/edit_state.h"
#include "effects/effect_command.h"
#include "effects/slow_down.h"
#include "effects/speed_up.h"

namespace {

effect::Sound ClipSound() { return {ES.BUFp, ES.BUFlength, ES.BUFletzte}; }

bool SlowDownFits(const effect::Sound& sound, uint32_t start, uint32_t end)
{
    return effect::SlowDownFits(sound, ClipSound(), start, end);
}

void ApplySlowDown(effect::Sound& sound, uint32_t start, uint32_t end)
{
    effect::Sound clip = ClipSound();
    effect::SlowDown(sound, clip, start, end);
    ES.BUFletzte = clip.used;
}

}  // namespace

void slow(uint32_t start, uint32_t end)
{
    RunEffectCommand({"Slow Down", nullptr, SlowDownFits, ApplySlowDown}, start, end);
}

void fast(uint32_t start, uint32_t end)
{
    RunEffectCommand({"Speed Up", nullptr, nullptr, effect::SpeedUp}, start, end);
}
