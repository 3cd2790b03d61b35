#include "machine/host_input.h"

namespace machine {

void HostInput::post(const PostedInput& input)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(input);
        pending_.store(true, std::memory_order_release);
    }
    arrived_.notify_all();
}

void HostInput::request_quit()
{
    {
        std::lock_guard lock(mutex_);
        quit_requested_.store(true);
    }
    arrived_.notify_all();
}

std::vector<PostedInput> HostInput::take()
{
    std::vector<PostedInput> inputs;
    if (!pending()) return inputs;
    std::lock_guard lock(mutex_);
    inputs.swap(queue_);
    pending_.store(false, std::memory_order_release);
    return inputs;
}

void HostInput::wait(std::chrono::nanoseconds longest)
{
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, longest, [this] { return pending() || quit_requested_.load(); });
}

}  // namespace machine
