/*
 * Decides when the program's thread may sleep in window mode. count_answer and forget_answers
 * track whether input polls keep giving the same answer; with no transfer running that makes the
 * program idle, and rest_if_idle then publishes a changed picture and waits on host input.
 * rest_in_poll sleeps inside port-read loops during a transfer, and delay sleeps and then spins;
 * after a rest the ProgramLag is told.
 */
#include "machine/pacing.h"

#include <algorithm>
#include <thread>

#include "machine/host_input.h"
#include "machine/sound/sound_hardware.h"

namespace machine {

Pacing::Pacing(Clock& clock, const SoundHardware& sound, HostInput& input, FramePublisher& frames, AudioOut* audio_out,
               AudioIn* audio_in)
    : clock_(clock),
      real_time_(!clock.is_virtual()),
      sound_(sound),
      input_(input),
      frames_(frames),
      audio_in_(audio_in),
      lag_(clock, audio_out ? audio_out->lead_ns() : ProgramLag::LongestNs)
{
}

void Pacing::rest_in_poll()
{
    if (!sound_.transfer_running()) return;  // the short waits on a quiet card stay exact
    const int64_t now = clock_.now_ns();
    // E.g. next event 1.2 ms ahead: 1.2 - 0.5 = 0.7 ms rest; 0.6 ms ahead leaves 0.1 ms, under the
    // 0.2 ms floor, so there is no rest.
    const int64_t rest = std::min(sound_.next_event_ns() - EventLeadNs - now, PollRestNs);
    if (rest < ShortestRestNs) return;
    input_.wait(std::chrono::nanoseconds(rest));
    lag_.rested(now + rest);
}

void Pacing::count_answer(PollKind poll, uint64_t answer, uint16_t button)
{
    size_t kind = static_cast<size_t>(poll);
    if (poll == PollKind::MousePresses) kind += std::min<size_t>(button, MousePressButtons - 1);
    // An empty slot never matches, and one counter serves all kinds, so a changed answer of any
    // kind restarts the count.
    if (last_answer_[kind] == answer) {
        same_answer_polls_ = std::min(same_answer_polls_ + 1, IdlePollThreshold);  // no overflow when idle for long
    } else {
        last_answer_[kind] = answer;
        same_answer_polls_ = 0;
    }
}

void Pacing::forget_answers()
{
    same_answer_polls_ = 0;
    last_answer_.fill(std::nullopt);
}

bool Pacing::idle() const { return same_answer_polls_ >= IdlePollThreshold && !sound_.transfer_running(); }

void Pacing::rest_if_idle(int64_t deadline_ns)
{
    if (!real_time_ || !idle()) return;
    if (frames_.picture_changed()) frames_.publish();
    if (audio_in_) audio_in_->rest();
    input_.wait(std::chrono::nanoseconds(idle_rest_ns(deadline_ns)));
    lag_.drop();
}

// Short while the picture moves, longer once it stands still; never past
// the driver's deadline.
int64_t Pacing::idle_rest_ns(int64_t deadline_ns)
{
    const int64_t now = clock_.now_ns();
    if (frames_.last_shown() != rest_shown_) {
        rest_shown_ = frames_.last_shown();
        still_since_ns_ = now;
    }
    // E.g. still for 0.5 s: 250 ms, else 20 ms; a deadline 5 ms away cuts it to 5 ms, a passed one
    // to 0.
    const int64_t rest = now - still_since_ns_ >= SettleNs ? StillWaitNs : IdleWaitNs;
    return std::clamp<int64_t>(deadline_ns - now, 0, rest);
}

void Pacing::delay(uint32_t us)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(us);
    // E.g. 5 ms sleeps until 1 ms before the end and spins the rest; 0.5 ms only spins.
    if (std::chrono::microseconds(us) > DelaySpinTime) std::this_thread::sleep_until(end - DelaySpinTime);
    while (std::chrono::steady_clock::now() < end) {
    }
    lag_.rested(clock_.now_ns());
}

}  // namespace machine
