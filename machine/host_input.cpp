/*
 * Queues host input under one mutex and wakes the program's thread through one condition variable.
 * Atomic flags let the program side check for input, a file or a quit request without locking, and
 * take the lock only when something is there.
 */
#include "machine/host_input.h"

namespace machine {

void HostInput::post(const PostedInput& input)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(input);
        // The flag is set under the lock, so take() cannot clear it after its swap while an input
        // pushed in between is lost.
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

// Counts as input: the program's rest ends and its idle count starts again.
void HostInput::request_file(const std::string& host_path)
{
    {
        std::lock_guard lock(mutex_);
        file_ = host_path;
        file_requested_.store(true);
        pending_.store(true, std::memory_order_release);
    }
    arrived_.notify_all();
}

std::optional<std::string> HostInput::take_file_request()
{
    if (!file_requested_.load()) return std::nullopt;
    std::lock_guard lock(mutex_);
    file_requested_.store(false);
    // The path is moved out, which leaves file_ in a valid but unspecified state until the next
    // request overwrites it.
    return std::move(file_);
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
    // The predicate is checked before sleeping and after each wakeup, so input posted before the
    // wait returns at once.
    arrived_.wait_for(lock, longest, [this] { return pending() || quit_requested_.load(); });
}

}  // namespace machine
