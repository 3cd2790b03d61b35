// A headless machine for a benchmark: virtual time, its own folder, screen
// in mode 12h, installed as the editor's PC; the edit state is reset before
// and after.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "machine/machine.h"
#include "platform/pc.h"
#include "state/edit_state.h"
#include "ui/vga_draw.h"

struct BenchMachine {
    std::filesystem::path folder;
    std::unique_ptr<machine::Machine> machine;

    BenchMachine(const std::string& name, machine::CardModel card, machine::AudioIn* in = nullptr)
        : folder(std::filesystem::temp_directory_path() / ("sondax_" + name + "_bench"))
    {
        std::filesystem::create_directories(folder);
        machine::Options options;
        options.virtual_time = true;
        options.card = card;
        options.start_directory = folder.string();
        options.console = [](const std::string&) {};
        machine = std::make_unique<machine::Machine>(options, nullptr, in);
        platform::install(machine.get());
        ResetEditState();
        GraphMode(0x12);
    }
    ~BenchMachine()
    {
        ResetEditState();
        platform::install(nullptr);
        machine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    BenchMachine(const BenchMachine&) = delete;
    BenchMachine& operator=(const BenchMachine&) = delete;
};
