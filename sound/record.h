// Recording and the input monitor: the engines that take samples from the
// SoundBlaster or the A/D port into the edit buffer, or only onto the
// screen, and the transport commands that choose and frame them.
//
// Processor recorders (SB_digi0, AD_digi0, AD_digi1) fetch one sample per
// timer period and stop on the left Ctrl key or at `end`. DMA recorders
// (SB_digi3, SB_Sdigi0, SB_Sdigi1) let the 8237 fill the DMA block and copy
// it into the buffer chunk by chunk, one chunk behind the transfer; they
// also stop on a press of the left button, and a stop keeps what the
// transfer wrote up to it. Every recorder returns the bytes stored from
// `start` on and never writes past the edit buffer.
#pragma once

#include <cstdint>

// --- processor recorders, `period` timer ticks per sample ---

// DSP direct input; full-screen trace.
uint32_t SB_digi0(uint8_t* start, uint8_t* end, uint16_t period);
// The A/D port; full-screen trace, or a trace in a small box.
uint32_t AD_digi0(uint8_t* start, uint8_t* end, uint16_t period);
uint32_t AD_digi1(uint8_t* start, uint8_t* end, uint16_t period);

// --- DMA recorders at HighSpeedVar and LowSpeed ---

// Mono, with scope and position cursor.
uint32_t SB_digi3(uint8_t* start, uint8_t* end);
// Stereo (left byte first), with a full-screen two-channel scope, or with
// the position cursor and a half-height two-channel scope.
uint32_t SB_Sdigi0(uint8_t* start, uint8_t* end);
uint32_t SB_Sdigi1(uint8_t* start, uint8_t* end);

// --- input monitor: a running trace until the left Ctrl key is held ---

// `scratch` holds at least 639 bytes: the sample drawn last in each column.
void SB_oszi0(uint8_t* scratch);
void AD_oszi0(uint8_t* scratch);

// --- transport ---

// Records into [start, end) of the edit buffer (offsets) on INsound and
// raises VOClast, at most to VOClength, when the recording passes it.
void Digital(uint32_t start, uint32_t end);
// Chooses and frames the engine: mode 0 by processor, mode 1 by DMA (with
// the A/D port: the small-box display). Returns the bytes recorded.
uint32_t digi(uint8_t* start, uint8_t* end, uint16_t period, uint8_t mode);
// Shows the live input until the left Ctrl key is held; the argument is
// not used.
void Oszi(uint32_t unused);
