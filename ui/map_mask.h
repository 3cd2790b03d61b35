// The sequencer's map mask: which bit planes a write reaches.
#pragma once

#include <cstdint>

#include "platform/pc.h"

constexpr uint8_t AllPlanes = 0x0F;

// Selects sequencer register 2 (map mask) and sets it, in one word write.
inline void SetMapMask(uint8_t planes)
{
    constexpr uint16_t SequencerIndexPort = 0x3C4;
    constexpr uint8_t MapMaskRegister = 2;
    platform::outw(SequencerIndexPort, static_cast<uint16_t>(MapMaskRegister | planes << 8));
}
