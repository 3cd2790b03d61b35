// The frames the program's thread hands the window host: one every
// IntervalNs of running, one when the program waits with a changed picture,
// and a last one as it ends. The host copies the latest from its own thread.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "machine/clock.h"
#include "machine/frame.h"
#include "machine/frame_mailbox.h"

namespace machine {

class Vga;
class MouseDriver;

class FramePublisher {
public:
    // What a frame shows, to tell whether the screen changed since.
    struct Shown {
        uint64_t vga_changes = 0;
        int pointer_x = -1, pointer_y = -1;
        bool pointer_visible = false;
        bool operator==(const Shown&) const = default;
    };

    FramePublisher(const Clock& clock, const Vga& vga, const MouseDriver& mouse);

    // Host side, any thread: copies the latest frame into `into` if it is
    // newer than into.serial.
    bool latest(Frame& into) const { return mailbox_.latest(into); }
    // Runs on the program's thread after each frame it publishes.
    void set_listener(std::function<void()> listener) { listener_ = std::move(listener); }

    // Program side: the screen as it is now, with the serial of the latest
    // published frame.
    void capture(Frame& into) const;
    void publish();
    // Window mode, after every access: publishes once IntervalNs have
    // passed since the latest frame. The clock is asked only every
    // CallsBetweenChecks calls.
    void after_access()
    {
        if (++calls_since_check_ >= CallsBetweenChecks) publish_if_due();
    }
    // The screen differs from the latest frame, or none was published yet.
    bool picture_changed() const;
    const Shown& last_shown() const { return last_shown_; }

private:
    static constexpr int64_t IntervalNs = 10'000'000;
    static constexpr unsigned CallsBetweenChecks = 256;

    void publish_if_due();
    void fill(Frame& frame) const;
    Shown shown_now() const;

    const Clock& clock_;
    const Vga& vga_;
    const MouseDriver& mouse_;
    FrameMailbox mailbox_;
    std::function<void()> listener_;
    unsigned calls_since_check_ = 0;
    int64_t last_publish_ns_ = 0;
    Shown last_shown_;  // what the latest published frame shows
};

}  // namespace machine
