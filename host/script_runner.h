// Feeds a script to the machine as the program polls: the machine::Driver of
// both hosts. Runs on the program's thread.
//
// Input steps post their input and finish at once; an implicit sync follows
// unless the line ended with " &". `sync` finishes at an input poll where the
// program waits for input; `wait` finishes when its machine time has passed
// (in virtual time an idle program jumps there). `hold` keeps the program's
// thread still for a while of host time, as a busy host may: machine time
// goes on in the window, not in virtual time. Output steps run when
// reached. After the last step the program is asked to quit, as when its
// window is closed.
#pragma once

#include <cstdint>
#include <vector>

#include "host/editor_hooks.h"
#include "host/script.h"
#include "machine/machine.h"

namespace host {

class ScriptRunner final : public machine::Driver {
public:
    static constexpr int64_t SyncLimitNs = 600'000'000'000;  // 600 s of machine time
    // How long after an input the program may show no reaction before an
    // idle answer is believed (the input may change nothing it looks at):
    // in virtual time a count of polls, which keeps runs deterministic; in
    // the window a while of machine time, since a resting program polls
    // only a few times a second, and at least a few polls after the input.
    static constexpr int QuietPolls = 256;
    static constexpr int64_t QuietNs = 1'000'000'000;
    static constexpr int QuietTimePolls = 4;

    ScriptRunner(machine::Machine& machine, std::vector<Step> steps, const EditorHooks& hooks);

    void on_input_poll() override;
    void on_deadline() override;

private:
    enum class Phase { Ready, Syncing, Waiting, Done };

    void run_steps();
    void run(const Step& step);
    void post_input(const Step& step);
    void post_stroke(const KeyStroke& stroke);
    void set_buttons(uint8_t buttons);
    void begin_sync(int line);
    void begin_wait(int64_t ms);
    void finish_sync();
    bool settled() const;
    bool quiet() const;
    void note_input();

    machine::Machine& machine_;
    std::vector<Step> steps_;
    const EditorHooks& hooks_;
    size_t next_ = 0;
    Phase phase_ = Phase::Ready;

    // The program's reaction to the latest input.
    int polls_since_input_ = 0;
    int64_t input_ns_ = 0;
    bool busy_since_input_ = false;

    // The step in progress.
    int line_ = 0;
    int64_t until_ns_ = 0;            // end of a wait, or the limit of a sync
    uint8_t release_after_sync_ = 0;  // a click's buttons, released once it has synced
    bool sync_after_release_ = false;
    uint8_t buttons_ = 0;  // buttons held by the script
};

}  // namespace host
