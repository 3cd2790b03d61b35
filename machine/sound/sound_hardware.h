// The sound hardware of the machine: SoundBlaster DSP and (Pro) mixer, the
// 8237 DMA controller, and the D/A and A/D converter ports. Created by the
// Machine; it connects its own ports to the bus (those of the card only when
// there is one, the mixer's only on the Pro). The Machine brings it up to
// the clock before every port access and copies to and from conventional
// memory through it.
//
// Threads: in the window the host's audio thread brings it up to the clock
// too (catch_up), so that transfers keep the audio device's time while the
// program's thread is held up, as the DMA controller and the card run on
// their own on a real PC. Once shared, every call below and every access to
// its ports holds the card's lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "machine/audio.h"
#include "machine/clock.h"
#include "machine/machine_options.h"
#include "machine/memory.h"
#include "machine/port_bus.h"
#include "machine/sound/card_lock.h"

namespace machine {

class SoundHardware {
public:
    SoundHardware(const Options& options, Clock& clock, PortBus& bus, Memory& memory, AudioOut* out, AudioIn* in);
    ~SoundHardware();

    // Reserves the DMA block in conventional memory and writes its segment to
    // SONDAX##.$$$ in the start directory (the companion loader's work).
    // Throws std::runtime_error when the file cannot be written. The file is
    // removed again when the hardware goes, however the program ended.
    void reserve_dma_block(const std::string& start_directory);
    // A second thread will call catch_up from now on. Call before it, and
    // the program's thread, start.
    void share_with_audio_thread() { lock_.share(); }

    // A DMA transfer or a high-speed block is under way.
    bool transfer_running() const;
    // Brings every device up to the clock (sample output, DMA progress).
    // Called before every port and memory access, so it returns at once
    // until something is due.
    void catch_up()
    {
        const std::lock_guard hold(lock_);
        work_if_due();
    }
    // Until this moment catch_up has nothing to do (the audio thread moves
    // it while the card is shared, hence the lock).
    int64_t next_work_ns() const
    {
        const std::lock_guard hold(lock_);
        return next_work_ns_;
    }
    // Conventional memory as the program reads and writes it: the DMA block
    // is written by the program and read by the card (or the other way when
    // recording), so each copy happens between two byte cycles.
    void read_memory(uint8_t* into, uint32_t address, uint32_t count);
    void write_memory(uint32_t address, const uint8_t* from, uint32_t count);
    void hardware_facts(Facts& facts) const;

    // The next moment at which anything a program can read from the sound
    // hardware changes (the next DMA byte, a DSP answer, the end of DSP
    // busy); INT64_MAX when nothing is due. A poll of these ports that sees
    // the same answer may let virtual time jump there.
    int64_t next_change_ns() const;
    // Until this moment every steady port (PortBus::steady) answers as it
    // does now and catch_up has nothing to do: the earlier of next_change_ns
    // and next_work_ns.
    int64_t steady_until_ns() const;
    // The next moment a program waiting on the card must look again: a DSP
    // answer, the end of busy, the end of the running block; INT64_MAX when
    // nothing is due. The bytes in between need no look.
    int64_t next_event_ns() const;
    // The card's interrupt is raised (the end of a DMA block) and not yet
    // acknowledged by a read of base+0xE.
    bool irq_pending() const;

private:
    void work_if_due()
    {
        if (clock_.now_ns() >= next_work_ns_) work();
    }
    void work();
    PortDevice* locked(PortDevice& device);

    struct State;
    mutable CardLock lock_;
    std::unique_ptr<State> state_;
    const Clock& clock_;
    Memory& memory_;
    int64_t next_work_ns_ = 0;  // the earliest moment catch_up has anything to do
    std::string block_file_;    // SONDAX##.$$$ once written
};

}  // namespace machine
