// A headless machine in a temporary folder (its start directory, where the
// DMA block file and the test's output files go), and helpers to run a fake
// program under a script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

#include "host/editor_hooks.h"
#include "host/headless.h"
#include "host/script.h"
#include "machine/machine.h"
#include "platform/pc.h"

namespace host::test {

class HostFixture : public ::testing::Test {
protected:
    HostFixture()
    {
        static int count = 0;
        folder = std::filesystem::temp_directory_path()
            / ("sondax-host-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::create_directories(folder);
        options.virtual_time = true;
        options.card = machine::CardModel::None;
        options.start_directory = folder.string();
        options.console = [this](const std::string& text) { console += text; };
    }
    ~HostFixture() override
    {
        platform::install(nullptr);
        pc.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    machine::Machine& machine()
    {
        if (!pc) {
            pc = std::make_unique<machine::Machine>(options, nullptr, nullptr);
            platform::install(pc.get());
        }
        return *pc;
    }

    // Runs the program with the script; returns the program's exit code.
    int run(const std::string& script) { return run_headless(machine(), parse_script(script), hooks); }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    std::string read(const std::string& name) const
    {
        std::ifstream file(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path folder;
    machine::Options options;
    std::string console;
    EditorHooks hooks;
    std::unique_ptr<machine::Machine> pc;
};

}  // namespace host::test
