#include "sound/dma_block.h"

#include <cstdio>

#include "platform/pc.h"
#include "state/edit_state.h"

namespace {

// The page, address and current-count register ports of one 8237 channel.
struct DmaChannelPorts {
    uint8_t channel;
    uint8_t page;
    uint8_t address;
    uint8_t count;
};

// The channels an 8-bit SoundBlaster can use; channel 2 belongs to the floppy.
constexpr DmaChannelPorts ChannelPorts[] = {
    {0, 0x87, 0x00, 0x01},
    {1, 0x83, 0x02, 0x03},
    {3, 0x82, 0x06, 0x07},
};

constexpr uint32_t DisableBase = 0x04;    // mask register: set the channel's mask bit
constexpr uint32_t ReadModeBase = 0x48;   // single transfer, increment, memory to card
constexpr uint32_t WriteModeBase = 0x44;  // single transfer, increment, card to memory

constexpr uint32_t ParagraphBytes = 16;
constexpr uint32_t PageBytes = 0x10000;                         // the 8237 counts within 64 KB
constexpr uint32_t LastBlockStart = PageBytes - DmaBlockBytes;  // 1536
constexpr uint32_t BiosDataEnd = 0x500;                         // interrupt table and BIOS data area below

bool ReadSegment(uint32_t& segment)
{
    std::FILE* file = platform::pc().dos_open(DmaBlockFileName, "rb");
    if (!file) return false;
    uint8_t bytes[2] = {};
    bool complete = std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes;
    std::fclose(file);
    if (complete) segment = bytes[0] + 256u * bytes[1];
    return complete;
}

bool UsableBlock(uint32_t physical) { return physical % PageBytes <= LastBlockStart && physical >= BiosDataEnd; }

}  // namespace

bool SetDmaChannel(uint8_t channel)
{
    for (const DmaChannelPorts& ports : ChannelPorts) {
        if (ports.channel != channel) continue;
        ES.DMA_PageReg = ports.page;
        ES.DMA_AdrReg = ports.address;
        ES.DMA_CountReg = ports.count;
        ES.DMA_disableVal = DisableBase + channel;
        ES.DMA_enableVal = channel;
        ES.DMA_rmodeVal = ReadModeBase + channel;
        ES.DMA_wmodeVal = WriteModeBase + channel;
        return true;
    }
    return false;
}

void DMABlockinfo()
{
    ES.DMABlockValid = 0;
    uint32_t segment = 0;
    if (!ReadSegment(segment)) return;
    uint32_t physical = segment * ParagraphBytes;
    ES.Segment = segment;
    ES.DMA_Page = static_cast<uint8_t>(segment >> 12);
    ES.Point = platform::LowMemoryWindowBase + physical;
    ES.DMA_BaseMSB = static_cast<uint8_t>(physical >> 8);
    ES.DMA_BaseLSB = static_cast<uint8_t>(physical);
    ES.DMABlockValid = UsableBlock(physical) ? 1 : 0;
}
