// A headless machine for tests: virtual time, its own start directory (the
// DMA block file is written there), console output captured.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "machine/machine.h"

namespace machine::test {

struct VirtualPc {
    std::filesystem::path directory;
    std::string console;
    std::unique_ptr<Machine> machine;

    explicit VirtualPc(Options options = {})
    {
        static int count = 0;
        directory = std::filesystem::temp_directory_path()
            / ("sondax-machine-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::create_directories(directory);
        options.virtual_time = true;
        options.card = CardModel::None;
        options.start_directory = directory.string();
        options.console = [this](const std::string& text) { console += text; };
        machine = std::make_unique<Machine>(options, nullptr, nullptr);
    }
    ~VirtualPc()
    {
        machine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
    Machine& operator*() { return *machine; }
    Machine* operator->() { return machine.get(); }
};

}  // namespace machine::test
