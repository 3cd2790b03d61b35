// The locks between the program's thread and the host's audio thread.
//
// The audio thread may run at real-time priority. An ordinary mutex held by
// the program's thread when the host deschedules it would keep the audio
// thread waiting for as long as the host pleases; these pass the waiter's
// priority on to the holder instead, so that it finishes its few lines at
// once.
#pragma once

#include <pthread.h>

namespace machine {

// A mutex (BasicLockable) that lends its waiter's priority to its holder.
class InheritingMutex {
public:
    InheritingMutex()
    {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
        pthread_mutex_init(&mutex_, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    ~InheritingMutex() { pthread_mutex_destroy(&mutex_); }
    InheritingMutex(const InheritingMutex&) = delete;
    InheritingMutex& operator=(const InheritingMutex&) = delete;

    void lock() { pthread_mutex_lock(&mutex_); }
    void unlock() { pthread_mutex_unlock(&mutex_); }

private:
    pthread_mutex_t mutex_;
};

// The card's lock: the DMA controller, the DSP, the mixer, the converters
// and the copies to and from conventional memory are used under it once a
// host thread also drives the card's transfers (the window's audio thread).
// Until it is shared it costs a branch: the headless host runs everything
// on one thread.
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
    InheritingMutex mutex_;
};

}  // namespace machine
