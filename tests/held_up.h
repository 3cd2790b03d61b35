// Checks that a busy host can spoil by holding the program up longer than
// they allow: such a run tells nothing, so it is run again, a bounded
// number of times, and a host that holds up every run fails the test (a
// skip would let a run that checked nothing pass as one that did).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace held_up {

// Runs of a few seconds each; short runs can afford more.
constexpr int Attempts = 5;

// Runs `attempt` until it returns "" (the host let it run; also when it
// failed), at most `attempts` times; an attempt the host held up returns
// how. Success once a run was not held up.
inline ::testing::AssertionResult RunNotHeldUp(const std::function<std::string()>& attempt, int attempts = Attempts)
{
    std::string how;
    for (int i = 0; i < attempts; ++i) {
        how = attempt();
        if (how.empty() || ::testing::Test::HasFailure()) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the host held the run up in all " << attempts
                                         << " attempts; the last: " << how;
}

}  // namespace held_up
