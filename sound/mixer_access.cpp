/*
 * Copies the mixer volumes and the input and output settings between the edit state and the card,
 * with SetVOL picking the direction. Every access writes the register index to the index port
 * first and then uses the data port, so two accesses must not interleave.
 */
#include "sound/mixer_access.h"

#include "platform/pc.h"
#include "state/edit_state.h"

namespace {

// Left goes in the high nibble: Pair(15, 8) gives 0xF8.
uint32_t Pair(uint32_t left, uint32_t right) { return left * 16 + right; }
uint32_t HighNibble(uint32_t value) { return (value >> 4) & 0x0F; }
uint32_t LowNibble(uint32_t value) { return value & 0x0F; }

void WriteVolumes()
{
    SetMixPort(MixMasterReg, static_cast<uint8_t>(Pair(ES.MasterVOLl, ES.MasterVOLr)));
    SetMixPort(MixVoiceReg, static_cast<uint8_t>(Pair(ES.VOCVOLl, ES.VOCVOLr)));
    SetMixPort(MixLineReg, static_cast<uint8_t>(Pair(ES.LineVOLl, ES.LineVOLr)));
    // The CD volume fills both nibbles: 9 * 17 = 0x99.
    SetMixPort(MixCDReg, static_cast<uint8_t>(ES.CDVOL * 17));
    // Halved here and doubled on read, so an odd MicVOL comes back one lower: 7 is written as 3
    // and read back as 6.
    SetMixPort(MixMicReg, static_cast<uint8_t>(ES.MicVOL / 2));
    SetMixPort(MixInputReg, static_cast<uint8_t>(ES.ADC));
    SetMixPort(MixOutputReg, static_cast<uint8_t>(ES.ADC1));
}

void ReadVolumes()
{
    // Master right comes from register 32h and left from 02h.
    ES.MasterVOLr = LowNibble(GetMixPort(MixMasterReg2));
    ES.MasterVOLl = HighNibble(GetMixPort(MixMasterReg));
    uint32_t voice = GetMixPort(MixVoiceReg);
    ES.VOCVOLr = LowNibble(voice);
    ES.VOCVOLl = HighNibble(voice);
    uint32_t line = GetMixPort(MixLineReg);
    ES.LineVOLr = LowNibble(line);
    ES.LineVOLl = HighNibble(line);
    ES.CDVOL = LowNibble(GetMixPort(MixCDReg));
    ES.MicVOL = LowNibble(GetMixPort(MixMicReg)) * 2;
    ES.ADC = GetMixPort(MixInputReg);
    ES.ADC1 = GetMixPort(MixOutputReg);
}

}  // namespace

uint32_t GetMixPort(uint8_t reg)
{
    platform::outb(static_cast<uint16_t>(ES.SB_MIX_REG_Port), reg);
    return platform::inb(static_cast<uint16_t>(ES.SB_MIX_DATA_Port));
}

void SetMixPort(uint8_t reg, uint8_t value)
{
    platform::outb(static_cast<uint16_t>(ES.SB_MIX_REG_Port), reg);
    platform::outb(static_cast<uint16_t>(ES.SB_MIX_DATA_Port), value);
}

void SetVOL(uint8_t read)
{
    if (read) {
        ReadVolumes();
    } else {
        WriteVolumes();
    }
}
