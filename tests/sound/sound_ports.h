// The SoundBlaster ports, DMA channel 1 and the DMA block as initialisation
// leaves them for a Pro at 220h; for fixtures and benchmarks that start the
// engines without running initialisation.
#pragma once

#include "sound/dma_block.h"
#include "state/edit_state.h"

inline void SetSoundBlasterPorts()
{
    ES.SB_Port = 0x220;
    ES.SB_RESET_Port = 0x226;
    ES.SB_READ_DATA_Port = 0x22A;
    ES.SB_WRITE_COMM_Port = 0x22C;
    ES.SB_DATA_AVAI_Port = 0x22E;
    ES.SB_MIX_REG_Port = 0x224;
    ES.SB_MIX_DATA_Port = 0x225;
    SetDmaChannel(1);
    DMABlockinfo();
}
