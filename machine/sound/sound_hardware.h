// The sound hardware of the machine: SoundBlaster DSP and (Pro) mixer, the
// 8237 DMA controller, and the D/A and A/D converter ports. Created by the
// Machine, which maps its ports and asks it whether a transfer runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "machine/audio.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "machine/memory.h"
#include "machine/port_bus.h"

namespace machine {

class SoundHardware {
public:
    SoundHardware(const Options& options, Clock& clock, PortBus& bus, Memory& memory,
                  AudioOut* out, AudioIn* in);
    ~SoundHardware();

    // Reserves the DMA block in conventional memory and writes its segment to
    // SONDAX##.$$$ in the start directory (the companion loader's work).
    void reserve_dma_block(const std::string& start_directory);

    // A DMA transfer or a high-speed block is under way.
    bool transfer_running() const;
    // Brings every device up to the clock (sample output, DMA progress).
    void catch_up();
    void hardware_facts(Facts& facts) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace machine
