#include "core/commands.h"

#include "state/edit_state.h"
#include "ui/panel.h"
#include "ui/view.h"

void FullView(uint32_t end)
{
    ES.ZoomNr = 0;
    ES.Zoom[1][0] = end;
    RedrawView(Panel::Keep);
}

void RaisePlaySpeed(uint32_t step, uint32_t limit)
{
    const uint64_t raised = static_cast<uint64_t>(ES.PlaySpeed) + step;
    ES.PlaySpeed = raised > limit ? limit : static_cast<uint32_t>(raised);
    if (ES.PlaySpeed < MinPlaySpeedHz) ES.PlaySpeed = MinPlaySpeedHz;
    PARAdisp();
}

// Computed without wrapping below zero, so a rate under the step still
// stops at the minimum; a rate above the highest (from the settings file)
// comes down to it.
void LowerPlaySpeed(uint32_t step)
{
    const uint32_t lowered = ES.PlaySpeed >= MinPlaySpeedHz + step ? ES.PlaySpeed - step : MinPlaySpeedHz;
    ES.PlaySpeed = lowered > KeyMaxPlaySpeedHz ? KeyMaxPlaySpeedHz : lowered;
    PARAdisp();
}
