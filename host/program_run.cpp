/*
 * Runs the program and turns its ProgramExit into an exit code, either on the caller's thread or
 * on a thread of its own that hands the code, or any other exception, to join.
 */
#include "host/program_run.h"

#include <pthread.h>

#include "platform/pc.h"

namespace host {

int run_program(const std::function<void()>& program)
{
    try {
        program();
    } catch (const platform::ProgramExit& end) {
        return end.code;
    }
    // A program that returns without throwing gives 0; other exceptions pass on.
    return 0;
}

ProgramThread::ProgramThread(std::function<void()> program, std::function<void()> on_end)
    : thread_([this, program = std::move(program), on_end = std::move(on_end)] {
          pthread_setname_np(pthread_self(), ProgramThreadName);
          try {
              code_ = run_program(program);
          } catch (...) {
              // Kept for join to rethrow on the joining thread.
              failure_ = std::current_exception();
          }
          // Set before on_end runs, so whatever on_end wakes sees the program as ended.
          ended_.store(true);
          if (on_end) on_end();
      })
{
}

ProgramThread::~ProgramThread()
{
    // A failure never collected by join is dropped here.
    if (thread_.joinable()) thread_.join();
}

int ProgramThread::join()
{
    if (thread_.joinable()) thread_.join();
    if (failure_) std::rethrow_exception(failure_);
    return code_;
}

}  // namespace host
