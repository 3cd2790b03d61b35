// Runs the real sondax executable in a temporary working directory and
// collects its exit code, standard output and standard error.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace e2e {

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

class ExecutableTest : public ::testing::Test {
protected:
    ExecutableTest()
    {
        static int count = 0;
        folder = std::filesystem::temp_directory_path() /
                 ("sondax-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::create_directories(folder);
    }
    ~ExecutableTest() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    static std::string executable() { return SONDAX_BINARY_DIR "/sondax"; }

    // Runs `prefix sondax args` in the folder; prefix may set the environment
    // or wrap the call (xvfb-run).
    Outcome run(const std::string& args, const std::string& prefix = "")
    {
        const std::string command = "cd '" + folder.string() + "' && " + prefix + " '" + executable() + "' " + args +
                                    " >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        Outcome outcome;
        outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = read("stdout.txt");
        outcome.err = read("stderr.txt");
        return outcome;
    }

    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream(folder / name, std::ios::binary) << text;
    }

    std::string read(const std::string& name) const
    {
        std::ifstream file(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Writes commands to drive.sh and runs it in the folder under Xvfb, with
    // the window environment; true when it ended normally within 90 s.
    bool drive(const std::string& commands);

    std::filesystem::path folder;
};

// Environment for a run in a window under Xvfb: no audio device, and no leak
// report in sanitizer builds (the X11 and D-Bus libraries under SDL keep
// memory to the end; leaks of our own code show in the headless runs).
inline const char* WindowEnvironment = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\"";

// xvfb-run with a virtual screen; the search for a free display starts at a
// number of this process's own, so that tests running side by side do not
// race for the same one.
inline std::string xvfb_run()
{
    return "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 800) + " -s '-screen 0 1024x768x24'";
}

inline bool ExecutableTest::drive(const std::string& commands)
{
    write("drive.sh", commands);
    const int status = std::system(
        ("cd '" + folder.string() + "' && " + WindowEnvironment + " timeout 90 " + xvfb_run() + " sh drive.sh").c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One line on standard error, ending in a newline.
inline bool one_line(const std::string& text)
{
    return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
}

}  // namespace e2e
