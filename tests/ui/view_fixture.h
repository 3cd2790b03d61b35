// A headless machine in virtual time with the screen in mode 12h and an edit
// buffer set up by hand, for the waveform view and the main loop's commands.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "machine/font_8x16.h"
#include "machine/machine.h"
#include "machine/mouse_driver.h"
#include "machine/vga.h"
#include "platform/pc.h"
#include "state/edit_state.h"
#include "ui/vga_draw.h"

namespace view_test {

// Sets the pointer and the buttons at each input poll of the program, one
// step a poll; the last step stays.
class PointerScript final : public machine::Driver {
public:
    struct Step {
        int x, y;
        uint8_t buttons;
        std::function<void()> before;  // runs at this poll, before the step applies
    };
    explicit PointerScript(machine::Machine& m)
        : machine_(m)
    {
    }
    void add(int x, int y, uint8_t buttons, int polls = 1)
    {
        for (int i = 0; i < polls; ++i) steps_.push_back({x, y, buttons, nullptr});
    }
    // Runs look at the next poll, while the screen shows what the last pass drew.
    void look(std::function<void()> look)
    {
        const Step last = steps_.empty() ? Step{320, 240, 0, nullptr} : steps_.back();
        steps_.push_back({last.x, last.y, last.buttons, std::move(look)});
    }
    void on_input_poll() override
    {
        if (steps_.empty()) return;
        const Step s = steps_.front();
        steps_.pop_front();
        if (s.before) s.before();
        machine_.mouse().move_to(s.x, s.y);
        machine_.mouse().set_buttons(s.buttons);
    }
    void on_deadline() override { }
    bool done() const { return steps_.empty(); }

private:
    machine::Machine& machine_;
    std::deque<Step> steps_;
};

class ViewFixture : public ::testing::Test {
protected:
    static constexpr uint8_t Trace = 10;

    void SetUp() override { StartMachine(machine::CardModel::None); }

    void StartMachine(machine::CardModel card)
    {
        static int count = 0;
        directory_ = std::filesystem::temp_directory_path()
            / ("sondax-view-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::create_directories(directory_);
        machine::Options options;
        options.virtual_time = true;
        options.card = card;
        options.start_directory = directory_.string();
        options.console = [this](const std::string& text) { console += text; };
        machine_ = std::make_unique<machine::Machine>(options, nullptr, nullptr);
        platform::install(machine_.get());
        script = std::make_unique<PointerScript>(*machine_);
        machine_->set_driver(script.get());
        ResetEditState();
        GraphMode(0x12);
    }

    void TearDown() override
    {
        ResetEditState();
        machine_->set_driver(nullptr);
        machine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

    // An edit buffer of length bytes of fill, shown whole at level 0.
    void UseBuffer(uint32_t length, uint8_t fill = 127)
    {
        UseMemory(static_cast<uint8_t*>(std::malloc(length)), length);
        std::memset(ES.VOCp, fill, length);
    }

    // An edit buffer of length bytes in memory the test owns (the edit state
    // does not free it), shown whole at level 0.
    void UseMemory(uint8_t* memory, uint32_t length)
    {
        ES.VOCp = memory;
        ES.VOClength = length;
        ES.VOClast = length;
        ES.ZoomNr = 0;
        ES.Zoom[0][0] = 0;
        ES.Zoom[1][0] = length;
        ES.Auss0 = 10;
        ES.Auss1 = 100;
    }

    uint8_t Pixel(int x, int y) const { return machine_->vga().pixel(x, y); }

    // Rows 0-255 of column x that hold colour c.
    std::vector<int> RowsOf(int x, uint8_t c) const
    {
        std::vector<int> rows;
        for (int y = 0; y < 256; ++y) {
            if (Pixel(x, y) == c) rows.push_back(y);
        }
        return rows;
    }

    // Rows first..last, both included.
    static std::vector<int> Span(int first, int last)
    {
        std::vector<int> rows;
        for (int y = first; y <= last; ++y) rows.push_back(y);
        return rows;
    }

    // The characters of n text cells from (col, row) drawn in white; a cell
    // that matches no glyph reads '?'.
    std::string ScreenText(int col, int row, int n) const
    {
        std::string text;
        for (int i = 0; i < n; ++i) text += CellCharacter(col + i, row);
        return text;
    }

    machine::Machine& Pc() { return *machine_; }
    // The machine's drive C:.
    const std::filesystem::path& Folder() const { return directory_; }

    std::string console;
    std::unique_ptr<PointerScript> script;  // the machine's driver

private:
    char CellCharacter(int col, int row) const
    {
        uint8_t glyph[machine::Font8x16Height];
        for (int line = 0; line < machine::Font8x16Height; ++line) {
            glyph[line] = 0;
            for (int bit = 0; bit < 8; ++bit) {
                if (Pixel(col * 8 + bit, row * 16 + line) == 15) glyph[line] |= 0x80 >> bit;
            }
        }
        for (int c = ' '; c < 127; ++c) {
            if (std::memcmp(glyph, &machine::Font8x16[c * machine::Font8x16Height], sizeof glyph) == 0) {
                return static_cast<char>(c);
            }
        }
        return '?';
    }

    std::filesystem::path directory_;
    std::unique_ptr<machine::Machine> machine_;
};

}  // namespace view_test
