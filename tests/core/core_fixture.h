// A machine in virtual time with a fresh temporary directory as drive C:,
// installed as the program's PC, and a clean edit state.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "machine/audio.h"
#include "machine/machine.h"
#include "platform/pc.h"
#include "state/edit_state.h"
#include "tests/machine/fact.h"

class SilentAudio : public machine::AudioOut, public machine::AudioIn {
public:
    void sample(int64_t, machine::AudioChannel, uint8_t, float) override { }
    uint8_t sample(int64_t, machine::AudioChannel) override { return 127; }
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "sondax_core_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ResetEditState();
    }

    void TearDown() override
    {
        ResetEditState();
        machine_.reset();
        std::filesystem::remove_all(dir_);
    }

    void StartMachine(machine::CardModel card = machine::CardModel::SbPro, uint16_t sb_base = 0x220)
    {
        machine::Options options;
        options.virtual_time = true;
        options.card = card;
        options.sb_base = sb_base;
        options.start_directory = dir_.string();
        options.console = [this](const std::string& text) { console_ += text; };
        machine_.reset();  // a machine going removes its DMA block file: the old one goes first
        machine_ = std::make_unique<machine::Machine>(options, &audio_, &audio_);
        platform::install(machine_.get());
    }

    void WriteFile(const std::string& name, const std::string& bytes)
    {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    // Runs f; the exit code it ended the program with, or -1 when it returned.
    template <typename F>
    int ExitCodeOf(F f)
    {
        try {
            f();
        } catch (const platform::ProgramExit& end) {
            return end.code;
        }
        return -1;
    }

    // The value of "name=value" in the machine's hardware facts.
    std::string Fact(const std::string& name) { return FactOf(*machine_, name); }

    std::filesystem::path dir_;
    std::string console_;
    SilentAudio audio_;
    std::unique_ptr<machine::Machine> machine_;
};
