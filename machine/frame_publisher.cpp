/*
 * Fills frames from the VGA and the mouse driver and hands them to the mailbox on the program's
 * thread. Each publish records the clock time and what the frame shows, which publish_if_due and
 * picture_changed compare against, and then runs the listener.
 */
#include "machine/frame_publisher.h"

#include "machine/mouse_driver.h"
#include "machine/vga.h"

namespace machine {

FramePublisher::FramePublisher(const Clock& clock, const Vga& vga, const MouseDriver& mouse)
    : clock_(clock),
      vga_(vga),
      mouse_(mouse)
{
}

void FramePublisher::capture(Frame& into) const
{
    fill(into);
    // This takes the mailbox's current serial rather than a new one, so passing this frame to
    // latest() copies only frames published after it.
    into.serial = mailbox_.serial();
}

void FramePublisher::publish()
{
    mailbox_.publish([this](Frame& frame) { fill(frame); });
    last_publish_ns_ = clock_.now_ns();
    last_shown_ = shown_now();
    if (listener_) listener_();
}

void FramePublisher::publish_if_due()
{
    // The counter is reset even when no frame is due, so the clock is asked once per
    // CallsBetweenChecks calls.
    calls_since_check_ = 0;
    if (clock_.now_ns() - last_publish_ns_ >= IntervalNs) publish();
}

bool FramePublisher::picture_changed() const { return mailbox_.serial() == 0 || shown_now() != last_shown_; }

void FramePublisher::fill(Frame& frame) const
{
    vga_.copy_to_frame(frame);
    frame.pointer_x = mouse_.x();
    frame.pointer_y = mouse_.y();
    frame.pointer_visible = mouse_.installed() && mouse_.visible();
}

FramePublisher::Shown FramePublisher::shown_now() const
{
    return {vga_.changes(), mouse_.x(), mouse_.y(), mouse_.installed() && mouse_.visible()};
}

}  // namespace machine
