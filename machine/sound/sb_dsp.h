// The digital sound processor of a SoundBlaster 1.x, 2.0 or Pro (DSP 1.05,
// 2.01, 3.02): reset handshake, command bytes with their parameters, the
// speaker switch, direct output and input, and single-cycle DMA output and
// input at normal and high speed. A DMA transfer moves byte i at
// start + i * (256 - time constant) microseconds; the card works out from
// the clock how far it has got whenever it is brought up to date.
//
// Ports (base + offset):
//   base+0x6  reset: write 1, then 0; 0xAA can be read a little later
//   base+0xA  read data
//   base+0xC  write command or data (write) / write status, bit 7 busy (read)
//   base+0xE  read status, bit 7 data waiting; a read acknowledges the interrupt
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

#include "machine/audio.h"
#include "machine/clock.h"
#include "machine/machine_options.h"
#include "machine/port_bus.h"
#include "machine/sound/dma8237.h"
#include "machine/sound/low_pass.h"
#include "machine/sound/sb_mixer.h"

namespace machine {

class SbDsp final : public PortDevice {
public:
    enum class Offset : uint16_t { Reset = 0x6, ReadData = 0xA, WriteData = 0xC, ReadStatus = 0xE };
    static constexpr std::array<Offset, 4> Offsets
        = {Offset::Reset, Offset::ReadData, Offset::WriteData, Offset::ReadStatus};

    enum class Command : uint8_t {
        DirectOutput = 0x10,     // + sample
        DmaOutput = 0x14,        // + length - 1, low then high
        DirectInput = 0x20,      // answers one sample
        DmaInput = 0x24,         // + length - 1
        TimeConstant = 0x40,     // + time constant
        BlockSize = 0x48,        // + length - 1 (DSP 2.01 and later)
        HighSpeedOutput = 0x91,  // DSP 2.01 and later
        HighSpeedInput = 0x99,   // DSP 2.01 and later
        InputMono = 0xA0,        // DSP 3.xx
        InputStereo = 0xA8,      // DSP 3.xx
        SpeakerOn = 0xD1,
        SpeakerOff = 0xD3,
        Version = 0xE1,  // answers major, minor
    };

    static constexpr uint8_t ResetAnswer = 0xAA;
    static constexpr int64_t ResetAnswerDelayUs = 30;  // from the end of the reset pulse to 0xAA
    static constexpr int64_t WriteBusyUs = 2;          // the DSP digests a written byte this long
    static constexpr int64_t AnswerDelayUs = 2;        // from a command to its answer
    static constexpr uint8_t SilentInput = 127;        // heard when nothing is connected

    struct Wiring {
        Clock& clock;
        Dma8237& dma;
        int dma_channel;
        const SbMixer* mixer;  // the Pro's mixer; null on the other cards
        AudioOut* out;         // may be null
        AudioIn* in;           // may be null
    };

    SbDsp(CardModel model, uint16_t base, const Wiring& wiring);

    uint8_t read(uint16_t port) override;
    void write(uint16_t port, uint8_t value) override;

    // Moves the bytes of a DMA transfer that are due by now.
    void catch_up();
    // When catch_up next has a byte to move: INT64_MAX without a transfer,
    // at once while the channel holds a transfer up.
    int64_t next_byte_ns() const;
    // A DMA transfer is under way (as of the clock, assuming the channel moves).
    bool transfer_running() const;
    // The next moment at which something a program can read changes: the next
    // byte of a transfer, an answer becoming readable, the end of busy.
    int64_t next_change_ns() const;
    // The same, with a running transfer counted only at its last byte (when
    // its interrupt comes): what a program waiting for a block must not miss.
    int64_t next_event_ns() const;

    uint16_t version() const;
    bool speaker() const { return speaker_; }
    uint32_t rate_hz() const;
    bool irq_pending() const { return irq_pending_; }

private:
    enum class Direction { None, Output, Input };

    struct Transfer {
        Direction direction = Direction::None;
        bool high_speed = false;  // the DSP takes no bytes until it ends
        int64_t start_ns = 0;     // when byte 0 moves
        int64_t period_ns = 0;
        uint32_t length = 0;
        uint32_t done = 0;     // bytes moved
        bool stalled = false;  // the DMA channel did not answer; retried at the next look
    };
    struct Answer {
        uint8_t value;
        int64_t ready_ns;
    };
    struct PendingCommand {
        std::optional<Command> command;
        std::array<uint8_t, 2> parameters{};
        int received = 0;
        int needed = 0;
    };
    // The card's input filter, stepped at the moments it samples.
    struct InputFilter {
        LowPass low_pass;
        int64_t last_ns = 0;
        bool primed = false;
    };

    int64_t now() const { return clock_.now_ns(); }
    int64_t start_moment();
    int64_t period_ns() const;
    bool deaf() const;
    bool busy() const;
    bool data_waiting() const;
    uint8_t read_data();
    void reset_line(bool high);
    void take(uint8_t value);
    int parameter_count(uint8_t command) const;
    void run(Command command, const std::array<uint8_t, 2>& parameters);
    void answer(uint8_t value);
    void start_transfer(Direction direction, bool high_speed, uint32_t length);
    int64_t byte_due_ns(uint32_t index) const;
    int64_t next_answer_or_ready_ns(int64_t t_now) const;
    bool move_byte(int64_t t_ns);
    AudioChannel byte_channel() const;
    void emit(int64_t t_ns, AudioChannel channel, uint8_t value);
    uint8_t input(int64_t t_ns, AudioChannel channel);

    // Identity and wiring.
    CardModel model_;
    uint16_t base_;
    Clock& clock_;
    Dma8237& dma_;
    int dma_channel_;
    const SbMixer* mixer_;
    AudioOut* out_;
    AudioIn* in_;

    // Command interface.
    bool in_reset_ = false;      // reset line held at 1
    int64_t busy_until_ns_ = 0;  // write status bit 7 until then
    PendingCommand pending_;
    std::deque<Answer> answers_;            // bytes for the read data port
    uint8_t last_read_ = PortBus::OpenBus;  // the read data port repeats it when nothing waits
    bool irq_pending_ = false;              // set at the end of a DMA block, cleared by a base+0xE read

    // Settings.
    uint8_t time_constant_ = 0;
    uint32_t block_length_ = 0x800;  // high-speed block length after power-on
    bool speaker_ = true;            // on at power-on; a reset leaves it as it was
    bool stereo_input_ = false;      // 0xA8 (Pro)

    // Sound paths.
    Transfer transfer_;
    int64_t stopped_ns_ = 0;                    // when the latest transfer ended or was stopped
    std::array<InputFilter, 2> input_filters_;  // left (and mono), right
    int announced_low_pass_hz_ = 0;             // the output filter the host was told of
};

}  // namespace machine
