// The lock between the program's thread and a host thread that also drives
// the card's transfers (the window's audio thread): the DMA controller, the
// DSP, the mixer, the converters and the copies to and from conventional
// memory are used under it. Until it is shared it costs a branch: the
// headless host runs everything on one thread.
#pragma once

#include <mutex>

namespace machine {

class CardLock {
public:
    // Before the second thread starts using the hardware.
    void share() { shared_ = true; }

    void lock()
    {
        if (shared_) mutex_.lock();
    }
    void unlock()
    {
        if (shared_) mutex_.unlock();
    }

private:
    bool shared_ = false;
    std::mutex mutex_;
};

}  // namespace machine
