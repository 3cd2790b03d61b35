// The latest published frame, handed from the program's thread to the
// window host's thread under a short lock.
#pragma once

#include <cstdint>
#include <mutex>

#include "machine/frame.h"

namespace machine {

class FrameMailbox {
public:
    // Program side: fill(frame) draws the new frame in place.
    template <class Fill>
    void publish(Fill fill)
    {
        std::lock_guard lock(mutex_);
        fill(frame_);
        frame_.serial = ++serial_;
    }
    // Program side: the serial of the last published frame.
    uint64_t serial() const { return serial_; }

    // Host side: copies the frame when it is newer than into.serial.
    bool latest(Frame& into) const
    {
        std::lock_guard lock(mutex_);
        if (frame_.serial <= into.serial) return false;
        into = frame_;
        return true;
    }

private:
    mutable std::mutex mutex_;
    Frame frame_;
    uint64_t serial_ = 0;  // written only by the program's thread
};

}  // namespace machine
