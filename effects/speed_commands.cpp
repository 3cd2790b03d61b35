#include "effects/speed_commands.h"

#include <algorithm>

#include "edit/undo.h"
#include "effects/effect_command.h"
#include "effects/slow_down.h"
#include "effects/speed_up.h"
#include "state/edit_state.h"

namespace {

effect::Sound ClipSound() { return {ES.BUFp, ES.BUFlength, ES.BUFletzte}; }

bool SlowDownFits(const effect::Sound& sound, uint32_t start, uint32_t end)
{
    return effect::SlowDownFits(sound, ClipSound(), start, end);
}

void ApplySlowDown(effect::Sound& sound, uint32_t start, uint32_t end)
{
    SaveClipBytes(end - start);  // the range is copied there first
    effect::Sound clip = ClipSound();
    effect::SlowDown(sound, clip, start, end);
    ES.BUFletzte = clip.used;
}

// Both move the rest of the sound: from the range's start to the end of the
// sound as it is and as it becomes, by the bytes the range grows or shrinks.
WrittenRange MovedRest(const effect::Sound& sound, uint32_t start, uint32_t end, uint32_t change)
{
    return {start, uint64_t{std::max(end, sound.used)} + change};
}
WrittenRange SlowDownWrites(const effect::Sound& sound, uint32_t start, uint32_t end)
{
    return MovedRest(sound, start, end, (end - start) / 9);
}
WrittenRange SpeedUpWrites(const effect::Sound& sound, uint32_t start, uint32_t end)
{
    end = effect::EndInBuffer(sound, end);
    return end < start ? WrittenRange{start, start} : MovedRest(sound, start, end, (end - start) / 10);
}

}  // namespace

void slow(uint32_t start, uint32_t end)
{
    RunEffectCommand({"Slow Down", nullptr, SlowDownFits, ApplySlowDown, SlowDownWrites}, start, end);
}

void fast(uint32_t start, uint32_t end)
{
    RunEffectCommand({"Speed Up", nullptr, nullptr, effect::SpeedUp, SpeedUpWrites}, start, end);
}
