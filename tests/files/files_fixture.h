// A headless machine in virtual time with a fresh host folder as drive C:,
// installed as the program's PC, and an edit buffer set up by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "machine/machine.h"
#include "platform/keys.h"
#include "platform/pc.h"
#include "state/edit_state.h"
#include "tests/files/file_builders.h"

// The mouse buttons at each input poll of the program: (buttons, polls)
// steps, the last one held; counts the polls.
class ButtonScript final : public machine::Driver {
public:
    ButtonScript(machine::Machine& m, std::vector<std::pair<uint8_t, int>> steps)
        : machine_(m),
          steps_(std::move(steps))
    {
    }
    void on_input_poll() override
    {
        ++polls;
        while (steps_.size() > 1 && steps_.front().second <= 0) steps_.erase(steps_.begin());
        machine_.post_mouse_buttons(steps_.front().first);
        --steps_.front().second;
    }
    void on_deadline() override { }
    int polls = 0;

private:
    machine::Machine& machine_;
    std::vector<std::pair<uint8_t, int>> steps_;
};

class FilesTest : public ::testing::Test {
protected:
    static constexpr uint8_t Untouched = 0x55;  // the buffer's content before a load

    void SetUp() override
    {
        static int count = 0;
        folder = std::filesystem::temp_directory_path()
            / ("sondax-files-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::create_directories(folder);
        machine::Options options;
        options.virtual_time = true;
        options.card = machine::CardModel::None;
        options.drives[2] = folder.string();
        options.start_directory = folder.string();
        options.console = [this](const std::string& text) { console += text; };
        pc = std::make_unique<machine::Machine>(options, nullptr, nullptr);
        platform::install(pc.get());
        ResetEditState();
        MakeEditBuffer(100000);
    }

    void TearDown() override
    {
        pc->set_driver(nullptr);
        ResetEditState();
        pc.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // An edit buffer of length bytes, all Untouched, holding a sound of
    // `last` bytes.
    void MakeEditBuffer(uint32_t length, uint32_t last = 1000)
    {
        std::free(ES.VOCp);
        ES.VOCp = static_cast<uint8_t*>(std::malloc(length));
        ES.VOClength = length;
        std::memset(ES.VOCp, Untouched, length);
        ES.VOClast = last;
        ES.Zoom[0][0] = 0;
        ES.Zoom[1][0] = length;
        ES.ZoomNr = 0;
        ES.SaveHeader = 1;
    }

    std::filesystem::path HostPath(const std::string& name) const { return folder / name; }

    void WriteHostFile(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream out(HostPath(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    Bytes ReadHostFile(const std::string& name) const
    {
        std::ifstream in(HostPath(name), std::ios::binary | std::ios::ate);
        Bytes bytes(in ? static_cast<size_t>(in.tellg()) : 0);
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }

    Bytes Buffer(uint32_t from, uint32_t count) const { return Bytes(ES.VOCp + from, ES.VOCp + from + count); }

    // A key typed before an error message ends its wait and stays behind.
    void TypeKeyAhead() { pc->post_text('x'); }
    // An error wait ends on a button pressed anew: the buttons, up at first,
    // go down a few polls on.
    void ClickSoon()
    {
        clicks = std::make_unique<ButtonScript>(*pc, std::vector<std::pair<uint8_t, int>>{{0, 4}, {1, 1}});
        pc->set_driver(clicks.get());
    }
    // Reads the key that an error wait has left in the buffer; false if none.
    bool TakeWaitingKey()
    {
        if (!KeyWaiting()) return false;
        ReadKey();
        return true;
    }

    std::filesystem::path folder;
    std::string console;  // text-mode BIOS output, UTF-8
    std::unique_ptr<machine::Machine> pc;
    std::unique_ptr<ButtonScript> clicks;
};
