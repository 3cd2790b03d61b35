// Tests that call outside programs (Xvfb, xdotool, ImageMagick, SoX,
// netpbm, the Debian packaging tools). Without one such a test skips and
// names what is missing; with SONDAX_REQUIRE_TOOLS=1 in the environment
// (the test command sets it) it fails instead, so that a run that lacks a
// tool never passes for a complete one.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

namespace test_tools {

inline bool installed(const std::string& program)
{
    return std::system(("command -v '" + program + "' >/dev/null 2>&1").c_str()) == 0;
}

// The programs of the list that are not installed, blank-separated.
inline std::string missing(std::initializer_list<const char*> programs)
{
    std::string names;
    for (const char* program : programs)
        if (!installed(program)) names += (names.empty() ? "" : " ") + std::string(program);
    return names;
}

inline bool required()
{
    const char* value = std::getenv("SONDAX_REQUIRE_TOOLS");
    return value && std::string(value) == "1";
}

}  // namespace test_tools

// Skips (or, when tools are required, fails) the test or the fixture's
// SetUp it stands in when any of the programs is missing.
#define SONDAX_NEED_TOOLS(...)                                                                                         \
    do {                                                                                                               \
        const std::string sondax_missing_tools = test_tools::missing({__VA_ARGS__});                                   \
        if (sondax_missing_tools.empty()) break;                                                                       \
        if (test_tools::required()) FAIL() << "missing tools (SONDAX_REQUIRE_TOOLS=1): " << sondax_missing_tools;      \
        GTEST_SKIP() << "needs " << sondax_missing_tools;                                                              \
    } while (false)
