// View and sample-rate commands that the key table and the panel share.
#pragma once

#include <cstdint>

constexpr uint32_t MinPlaySpeedHz = 2000;         // every decrease stops here
constexpr uint32_t KeyMaxPlaySpeedHz = 100000;    // the arrow keys stop here; no decrease ends above it
constexpr uint32_t ButtonMaxPlaySpeedHz = 45000;  // the panel's Speed + button stops here
constexpr uint32_t SmallRateStepHz = 100;         // arrow keys, left button
constexpr uint32_t LargeRateStepHz = 1000;        // with Ctrl, other buttons

// Back to zoom level 0 with its end set to end (VOClength or VOClast); its
// start, which only scrolling moves, stays. Redraws the waveform.
void FullView(uint32_t end);
// PlaySpeed + step, kept within [MinPlaySpeedHz, limit]; redraws the panel.
void RaisePlaySpeed(uint32_t step, uint32_t limit);
// PlaySpeed - step, kept within [MinPlaySpeedHz, KeyMaxPlaySpeedHz]; redraws
// the panel.
void LowerPlaySpeed(uint32_t step);
