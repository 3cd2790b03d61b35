// The 8237 DMA channel of the SoundBlaster and the DMA block in conventional
// memory that every DMA transfer uses.
#pragma once

#include <cstdint>

// 8237 controller ports shared by channels 0..3.
constexpr uint16_t DmaMaskPort = 0x0A;      // single channel mask
constexpr uint16_t DmaModePort = 0x0B;      // mode register
constexpr uint16_t DmaFlipFlopPort = 0x0C;  // clear the byte flip-flop

// Every DMA transfer moves one block of this many bytes.
constexpr uint32_t DmaBlockBytes = 64000;
// The block file the loader writes before the program starts.
constexpr const char* DmaBlockFileName = "SONDAX##.$$$";

// Sets the page, address and count register ports and the mask and mode
// values of the edit state for channel 0, 1 or 3. False for any other channel.
bool SetDmaChannel(uint8_t channel);

// Reads the block's segment from SONDAX##.$$$ and fills Segment, Point,
// DMA_Page, DMA_BaseLSB and DMA_BaseMSB. ES.DMABlockValid is 1 only when the
// file held a segment whose 64000 bytes lie inside one 64 KB page and clear
// of the interrupt table and BIOS data area.
void DMABlockinfo();
