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
        folder = std::filesystem::temp_directory_path()
            / ("sondax-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::create_directories(folder);
    }
    ~ExecutableTest() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    static std::string executable() { return SONDAX_BINARY_DIR "/sondax"; }

    // Runs `prefix sondax args` in the folder; prefix may set the environment
    // or wrap the call.
    Outcome run(const std::string& args, const std::string& prefix = "")
    {
        const std::string command = "cd '" + folder.string() + "' && " + prefix + " '" + executable() + "' " + args
            + " >stdout.txt 2>stderr.txt";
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

    std::filesystem::path folder;
};

// One line on standard error, ending in a newline.
inline bool one_line(const std::string& text)
{
    return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
}

}  // namespace e2e
