/*
 * Works through a parsed script as a state machine driven by on_input_poll and on_deadline. These
 * move phase_ between Ready, Syncing and Waiting, and run_steps carries out steps for as long as
 * phase_ stays Ready. Input steps post events to the machine and usually begin a sync, which lasts
 * until the machine has reacted and is idle again. After the last step the runner asks the machine
 * to quit and becomes Done.
 */
#include "host/script_runner.h"

#include <chrono>
#include <thread>

#include "host/file_to_open.h"
#include "host/host_failure.h"
#include "host/output_files.h"

namespace host {

using machine::PcKey;

ScriptRunner::ScriptRunner(machine::Machine& machine, std::vector<Step> steps, const EditorHooks& hooks)
    : machine_(machine),
      steps_(std::move(steps)),
      hooks_(hooks)
{
}

void ScriptRunner::on_input_poll()
{
    // The count stops just past QuietPolls. busy_since_input_ records that the machine was busy at
    // any poll since the latest input.
    if (polls_since_input_ <= QuietPolls) ++polls_since_input_;
    if (!machine_.idle()) busy_since_input_ = true;
    const int64_t now = machine_.clock().now_ns();
    if (phase_ == Phase::Syncing) {
        if (settled()) {
            finish_sync();
        } else if (now >= until_ns_) {
            on_deadline();
        }
    } else if (phase_ == Phase::Waiting) {
        // On a virtual clock, a settled machine jumps straight to the end of the wait instead of
        // idling through it.
        if (machine_.clock().is_virtual() && settled()) machine_.clock().advance_to_ns(until_ns_);
        if (machine_.clock().now_ns() >= until_ns_) phase_ = Phase::Ready;
    }
    run_steps();
}

void ScriptRunner::on_deadline()
{
    const int64_t now = machine_.clock().now_ns();
    // Reaching a wait's end runs the next steps at once; reaching a sync's limit ends the run with
    // ExitSyncTimeout and the script line.
    if (phase_ == Phase::Waiting && now >= until_ns_) {
        phase_ = Phase::Ready;
        run_steps();
    } else if (phase_ == Phase::Syncing && now >= until_ns_) {
        throw HostFailure(ExitSyncTimeout,
                          "script line " + std::to_string(line_)
                              + ": the editor did not wait for input within 600 s of machine time");
    }
}

// The program has reacted to the latest input and waits again: it went busy
// after the input, or showed nothing new for a good while.
bool ScriptRunner::settled() const { return machine_.idle() && (busy_since_input_ || quiet()); }

bool ScriptRunner::quiet() const
{
    if (machine_.clock().is_virtual()) return polls_since_input_ > QuietPolls;
    return polls_since_input_ >= QuietTimePolls && machine_.clock().now_ns() - input_ns_ >= QuietNs;
}

void ScriptRunner::note_input()
{
    // Runs before every posted input, the release half of a click included, so settled() judges
    // only the reaction to the newest input.
    polls_since_input_ = 0;
    input_ns_ = machine_.clock().now_ns();
    busy_since_input_ = false;
}

void ScriptRunner::run_steps()
{
    // A sync or wait changes phase_ and ends this loop; hold, screenshots and dumps leave phase_
    // Ready, so the next step follows at once.
    while (phase_ == Phase::Ready) {
        if (next_ == steps_.size()) {
            machine_.request_quit();
            phase_ = Phase::Done;
            return;
        }
        run(steps_[next_++]);
    }
}

void ScriptRunner::run(const Step& step)
{
    line_ = step.line;
    switch (step.kind) {
    case StepKind::Wait: begin_wait(step.ms); break;
    case StepKind::Sync: begin_sync(step.line); break;
    case StepKind::Hold: std::this_thread::sleep_for(std::chrono::milliseconds(step.ms)); break;
    case StepKind::Screenshot: write_screenshot(machine_, step.text); break;
    case StepKind::Dump: write_state_dump(machine_, hooks_, step.text); break;
    case StepKind::DumpBuffer:
    case StepKind::DumpClip: {
        // When the hook is empty, an empty file is written.
        const auto& buffer = step.kind == StepKind::DumpBuffer ? hooks_.edit_buffer : hooks_.clip_buffer;
        const std::span<const uint8_t> bytes = buffer ? buffer() : std::span<const uint8_t>();
        write_file(step.text, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        break;
    }
    default:
        post_input(step);
        // A click always syncs after the press, even with '&', so the press is seen before the
        // release; '&' only drops the sync after the release.
        if (step.kind == StepKind::Click) {
            release_after_sync_ = step.buttons;
            sync_after_release_ = step.sync_after;
            begin_sync(step.line);
        } else if (step.sync_after) {
            begin_sync(step.line);
        }
        break;
    }
}

void ScriptRunner::post_input(const Step& step)
{
    note_input();
    switch (step.kind) {
    case StepKind::Key: post_stroke(step.stroke); break;
    case StepKind::Type:
        for (char c : step.text) machine_.post_text(static_cast<uint8_t>(c));
        break;
    case StepKind::Move: machine_.post_mouse_position(step.x, step.y); break;
    // buttons_ holds the buttons that are down: down left (0x01), then down right, gives 0x03, and
    // up left then leaves 0x02.
    case StepKind::Down: set_buttons(buttons_ | step.buttons); break;
    case StepKind::Up: set_buttons(buttons_ & ~step.buttons); break;
    case StepKind::Click:
        machine_.post_mouse_position(step.x, step.y);
        set_buttons(buttons_ | step.buttons);
        break;
    case StepKind::CtrlDown: machine_.post_key(PcKey::LeftCtrl, true); break;
    case StepKind::CtrlUp: machine_.post_key(PcKey::LeftCtrl, false); break;
    case StepKind::ScrollLock:
        machine_.post_key(PcKey::ScrollLock, true);
        machine_.post_key(PcKey::ScrollLock, false);
        break;
    case StepKind::Drop: machine_.request_file(readable_file(step.text)); break;
    default: break;
    }
}

void ScriptRunner::post_stroke(const KeyStroke& stroke)
{
    // With modifiers {LeftShift, LeftAlt} and key K, the order is LeftShift, LeftAlt, K down, then
    // K, LeftAlt, LeftShift up.
    for (PcKey modifier : stroke.modifiers) machine_.post_key(modifier, true);
    if (stroke.has_key) machine_.post_key(stroke.key, true);
    if (stroke.text != 0) machine_.post_text(stroke.text);
    if (stroke.has_key) machine_.post_key(stroke.key, false);
    for (auto it = stroke.modifiers.rbegin(); it != stroke.modifiers.rend(); ++it) machine_.post_key(*it, false);
}

void ScriptRunner::set_buttons(uint8_t buttons)
{
    buttons_ = buttons;
    machine_.post_mouse_buttons(buttons_);
}

void ScriptRunner::begin_sync(int line)
{
    phase_ = Phase::Syncing;
    line_ = line;
    until_ns_ = machine_.clock().now_ns() + SyncLimitNs;
    machine_.set_deadline(until_ns_);
}

void ScriptRunner::begin_wait(int64_t ms)
{
    phase_ = Phase::Waiting;
    until_ns_ = machine_.clock().now_ns() + ms * 1'000'000;
    machine_.set_deadline(until_ns_);
}

// A click releases its buttons once the press has been seen, then syncs again.
void ScriptRunner::finish_sync()
{
    phase_ = Phase::Ready;
    // A plain sync just returns to Ready. A click's release is posted as new input and synced
    // again unless its line ended with '&'.
    if (release_after_sync_ == 0) return;
    note_input();
    set_buttons(buttons_ & ~release_after_sync_);
    release_after_sync_ = 0;
    if (sync_after_release_) begin_sync(line_);
}

}  // namespace host
