// Bits of the two mixer settings the edit state keeps: ES.ADC goes to the
// SoundBlaster Pro mixer's input register (0Ch), ES.ADC1 to its output
// register (0Eh).
#pragma once

#include <cstdint>

constexpr uint32_t AdcSourceBits = 0x06;  // input register: bits 1-2 select the source
constexpr uint32_t AdcSourceMicro = 0x00;
constexpr uint32_t AdcSourceCD = 0x02;
constexpr uint32_t AdcSourceLineIn = 0x06;
constexpr uint32_t AdcHighFilterBit = 0x08;  // input filter at its high frequency
constexpr uint32_t AdcFilterOffBit = 0x20;   // input (0Ch) or output (0Eh) filter switched off
constexpr uint32_t AdcStereoBit = 0x02;      // output register: stereo output
constexpr uint32_t AdcMicro = 0x11;          // input source microphone
constexpr uint32_t AdcCD = 0x13;             // input source CD
constexpr uint32_t AdcLineIn = 0x17;         // input source line-in
