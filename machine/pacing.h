// How the program's thread keeps pace with real time in the window. The
// program's own time goes on through the host's hold-ups (ProgramLag).
// Where the program only waits the thread rests instead of spinning a host
// core: while it asks the keyboard and mouse with the same answer and no
// sound transfer runs (it waits for input), and in a loop of port reads
// during a transfer (a wait on the DMA count). Virtual time never rests.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "machine/audio.h"
#include "machine/clock.h"
#include "machine/frame_publisher.h"
#include "machine/program_lag.h"

namespace machine {

class HostInput;
class SoundHardware;

class Pacing {
public:
    // Input polls whose answers are compared with the previous answer of the same kind.
    enum class PollKind { KeyWaiting, MouseState, MousePresses };

    Pacing(Clock& clock, const SoundHardware& sound, HostInput& input, FramePublisher& frames, AudioOut* audio_out,
           AudioIn* audio_in);

    // Window mode, before an access: the host may have held the thread up
    // since the last one, and what the access sees or writes is stamped
    // with the program's time.
    void before_access()
    {
        if (real_time_) lag_.access();
    }
    // A write of any kind ends a run of port reads.
    void after_write() { reads_without_write_ = 0; }
    // A read of a polling loop. On the real bus each read takes its
    // microsecond and the count moves on between them; here the loop sleeps
    // instead of spinning a host core, and sees the count moved on as far.
    // Input ends the rest at once.
    void after_port_read()
    {
        if (!real_time_ || ++reads_without_write_ < SpinReads) return;
        reads_without_write_ = 0;
        rest_in_poll();
    }

    // Input starts a new still period: the program reacts at its next
    // polls, which must not be long rests (a short click lasts 50 ms).
    void input_arrived() { still_since_ns_ = clock_.now_ns(); }
    // The answer of an input poll; `button` tells the mouse buttons' presses apart.
    void count_answer(PollKind poll, uint64_t answer, uint16_t button = 0);
    // The program took a key: the next polls start a new count.
    void forget_answers();
    // The program waits for input: many polls in a row with the same
    // answer, and no sound transfer is running.
    bool idle() const;
    // Window mode, after an input poll: when the program only waits, the
    // core rests until input comes or a few milliseconds pass, never past
    // deadline_ns. The host gets the picture if it changed.
    void rest_if_idle(int64_t deadline_ns);
    // Window mode: a delay in real time.
    void delay(uint32_t us);

private:
    // Polls in a row with an unchanged answer after which the program
    // counts as waiting for input.
    static constexpr int IdlePollThreshold = 64;
    static constexpr size_t MousePressButtons = 3;
    static constexpr size_t PollKindCount = 2 + MousePressButtons;
    // How long an idle poll sleeps at most (input wakes it at once). Once
    // the picture has stood still SettleNs while the program waits, only
    // input, a quit request or the driver's deadline can bring anything
    // new: the rests grow longer (they still end at once on input).
    static constexpr int64_t IdleWaitNs = 20'000'000;
    static constexpr int64_t SettleNs = 500'000'000;
    static constexpr int64_t StillWaitNs = 250'000'000;
    // A program that only reads ports while a transfer runs rests after
    // this many reads in a row, at most PollRest, and not into the last
    // EventLead before the card's next event (the end of a block). A busy
    // host may wake it late, which the program's time absorbs (see
    // ProgramLag); a thread that spins long before the event loses its turn
    // to the busy ones instead. Shorter rests are not worth a sleep.
    static constexpr unsigned SpinReads = 64;
    static constexpr int64_t PollRestNs = 1'000'000;
    static constexpr int64_t EventLeadNs = 500'000;
    static constexpr int64_t ShortestRestNs = 200'000;
    // Real-time delays longer than this sleep first and spin only at the end.
    static constexpr auto DelaySpinTime = std::chrono::milliseconds(1);

    void rest_in_poll();
    int64_t idle_rest_ns(int64_t deadline_ns);

    Clock& clock_;
    const bool real_time_;  // the clock's mode, at hand on every access
    const SoundHardware& sound_;
    HostInput& input_;
    FramePublisher& frames_;
    AudioIn* audio_in_;  // may be null
    ProgramLag lag_;     // the host's hold-ups of the program's thread

    // Idle detection.
    std::array<std::optional<uint64_t>, PollKindCount> last_answer_{};
    int same_answer_polls_ = 0;
    // What the picture showed at the latest idle rest, and since when it
    // and the input have stood still.
    FramePublisher::Shown rest_shown_;
    int64_t still_since_ns_ = 0;

    // Port reads since the last write of any kind.
    unsigned reads_without_write_ = 0;
};

}  // namespace machine
