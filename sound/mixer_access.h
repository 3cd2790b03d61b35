// The SoundBlaster Pro mixer: register access and the transfer of the
// volumes and the input and output settings between the edit state and the
// card. Ports: ES.SB_MIX_REG_Port (index) and ES.SB_MIX_DATA_Port (data).
#pragma once

#include <cstdint>

#include "state/mixer_bits.h"

// Mixer registers the program uses.
constexpr uint8_t MixMasterReg = 0x02;   // master volume, left << 4 | right
constexpr uint8_t MixVoiceReg = 0x04;    // voice (sample output) volume, left << 4 | right
constexpr uint8_t MixCDReg = 0x08;       // CD volume, the same value in both nibbles
constexpr uint8_t MixMicReg = 0x0A;      // microphone volume, 3 bits
constexpr uint8_t MixInputReg = 0x0C;    // input source and input filter (ES.ADC)
constexpr uint8_t MixOutputReg = 0x0E;   // stereo switch and output filter (ES.ADC1)
constexpr uint8_t MixLineReg = 0x2E;     // line-in volume, left << 4 | right
constexpr uint8_t MixMasterReg2 = 0x32;  // master volume as the master slider writes it

uint32_t GetMixPort(uint8_t reg);
void SetMixPort(uint8_t reg, uint8_t value);
// read != 0: the card's mixer into the edit state; 0: the edit state to the card.
void SetVOL(uint8_t read);
