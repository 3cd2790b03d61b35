// The SoundBlaster DSP as the program drives it: card detection by reset,
// the version query, the byte protocol of the command and data ports, and the
// speaker switch. The port numbers live in the edit state (ES.SB_*_Port).
#pragma once

#include <cstdint>

// DSP commands the program sends (the published SoundBlaster command set).
constexpr uint8_t DspDirectOut = 0x10;  // one 8-bit sample follows
constexpr uint8_t DspDirectIn = 0x20;   // one 8-bit sample is returned
constexpr uint8_t DspSpeakerOn = 0xD1;
constexpr uint8_t DspSpeakerOff = 0xD3;
constexpr uint8_t DspGetVersion = 0xE1;  // major, then minor byte are returned
constexpr uint8_t DspResetReady = 0xAA;  // what the DSP says once a reset is done

// Finds the card at 210h..260h by the reset handshake. 1: found, SB_Port
// holds the base, SB_RESET_Port and SB_READ_DATA_Port are absolute; 0: none.
uint32_t SB_reset();
// The whole card search: puts the six port variables back to their offsets,
// runs SB_reset and, when a card answers, makes the command, status and
// mixer ports absolute too. 1: found; 0: none (the ports stay as the failed
// search left them).
uint32_t SB_search();
// The short reset the DMA engines end every transfer with (ports absolute).
void SB_quickreset();
// DSP version, major * 256 + minor.
uint32_t SB_getVersion();

// One DSP write: waits until the DSP can take a byte, then writes it.
void Send_SBComm(uint8_t value);
// One DSP read: waits until a byte is waiting, then reads it; 0xFF if the
// DSP never answers.
uint8_t ReadDspByte();

// Direct output and input of one sample.
void SB_out(uint8_t sample);
uint32_t SB_in();

// Card speaker output on (on != 0) or off.
void SB_speaker(uint8_t on);
// The same, but only for the devices that have a switchable speaker
// (SoundBlaster V1 and Pro as input or output device).
void speaker(uint8_t on);
