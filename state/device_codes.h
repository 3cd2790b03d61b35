// Sound device codes of ES.INsound and ES.OUTsound.
#pragma once

#include <cstdint>

constexpr uint8_t DeviceNone = 0;     // "none"
constexpr uint8_t DevicePort = 1;     // A/D (input) or D/A (output) converter on an I/O port
constexpr uint8_t DeviceSB1 = 2;      // "SoundBlaster_V1"
constexpr uint8_t DeviceSBPro = 3;    // "SoundBlasterPro"
constexpr uint8_t DeviceSB2 = 4;      // "SoundBlaster_V2"
constexpr uint8_t DeviceUnset = 255;  // not configured
