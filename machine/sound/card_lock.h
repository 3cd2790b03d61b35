// The lock between the program's thread and a host thread that also drives
// the card's transfers (the window's audio thread): the DMA controller, the
// DSP, the mixer, the converters and the copies to and from conventional
// memory are used under it. Until it is shared it costs a branch: the
// headless host runs everything on one thread.
//
// The audio thread may run at real-time priority; the lock passes that
// priority on to the program's thread while it holds the lock, so that a
// busy host cannot keep the audio thread waiting behind it.
#pragma once

#include <pthread.h>

namespace machine {

class CardLock {
public:
    CardLock()
    {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
        pthread_mutex_init(&mutex_, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    ~CardLock() { pthread_mutex_destroy(&mutex_); }
    CardLock(const CardLock&) = delete;
    CardLock& operator=(const CardLock&) = delete;

    // Before the second thread starts using the hardware.
    void share() { shared_ = true; }

    void lock()
    {
        if (shared_) pthread_mutex_lock(&mutex_);
    }
    void unlock()
    {
        if (shared_) pthread_mutex_unlock(&mutex_);
    }

private:
    bool shared_ = false;
    pthread_mutex_t mutex_;
};

}  // namespace machine
