// Runs the program (the editor) until it ends, on the calling thread or on a
// thread of its own, and turns its end into an exit code.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

namespace host {

// Runs program until it throws platform::ProgramExit and returns its code
// (0 if it returns). Any other exception passes through.
int run_program(const std::function<void()>& program);

// The program on its own thread (the window host), named for `top -H` and
// debuggers. on_end runs on that thread once the program has ended, e.g. to
// wake the host's event loop.
class ProgramThread {
public:
    static constexpr const char* ProgramThreadName = "editor";

    ProgramThread(std::function<void()> program, std::function<void()> on_end);
    ~ProgramThread();
    ProgramThread(const ProgramThread&) = delete;
    ProgramThread& operator=(const ProgramThread&) = delete;

    bool ended() const { return ended_.load(); }
    // Waits for the end; returns the exit code or rethrows what ended the thread.
    int join();

private:
    std::atomic<bool> ended_{false};
    int code_ = 0;
    std::exception_ptr failure_;
    std::thread thread_;
};

}  // namespace host
