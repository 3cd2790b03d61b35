// A headless machine in mode 12h with the edit state reset, for tests of the
// drawing layer: pixels, text cells and registers read back from the VGA.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/font_8x16.h"
#include "machine/machine.h"
#include "machine/vga.h"
#include "state/edit_state.h"
#include "ui/vga_draw.h"

class ScreenTest : public ::testing::Test {
protected:
    // The machine's C: drive and current directory: a fresh folder a test.
    static std::filesystem::path make_folder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::path dir = std::filesystem::temp_directory_path()
            / ("sondax_ui_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }

    static machine::Options options_for(const std::filesystem::path& dir)
    {
        machine::Options options;
        options.virtual_time = true;
        options.card = machine::CardModel::None;
        options.start_directory = dir.string();
        options.console = [](const std::string&) {};
        return options;
    }

    ScreenTest()
        : folder(make_folder()),
          machine(options_for(folder), nullptr, nullptr)
    {
    }

    void SetUp() override
    {
        ResetEditState();
        platform::install(&machine);
        GraphMode(0x12);
    }

    void TearDown() override
    {
        platform::install(nullptr);
        std::filesystem::remove_all(folder);
    }

    machine::Vga& vga() { return machine.vga(); }
    uint8_t pixel(int x, int y) { return vga().pixel(x, y); }

    // Pixels of a rectangle (bounds inclusive) that have colour c.
    int count(int x1, int y1, int x2, int y2, uint8_t c)
    {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += pixel(x, y) == c;
        return n;
    }
    int count_screen(uint8_t c) { return count(0, 0, 639, 479, c); }

    // Paints every pixel of the rectangle in colour c directly in the planes.
    void paint(int x1, int y1, int x2, int y2, uint8_t c)
    {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) set_pixel(x, y, c);
    }
    void set_pixel(int x, int y, uint8_t c)
    {
        const int offset = y * 80 + x / 8;
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
        for (int k = 0; k < 4; ++k) {
            uint8_t& byte = vga().plane(k)[offset];
            byte = (c >> k & 1) ? (byte | bit) : (byte & ~bit);
        }
    }

    // The characters shown in text cells (col.., row): a cell's ink is every
    // pixel of colour `ink`; a cell without ink reads as a blank.
    std::string text_at(int col, int row, int length, uint8_t ink = 15)
    {
        std::string text;
        for (int i = 0; i < length; ++i) text += char_at(col + i, row, ink);
        return text;
    }
    char char_at(int col, int row, uint8_t ink)
    {
        uint8_t bits[16] = {};
        for (int line = 0; line < 16; ++line)
            for (int x = 0; x < 8; ++x)
                if (pixel(col * 8 + x, row * 16 + line) == ink) bits[line] |= static_cast<uint8_t>(0x80 >> x);
        for (int ch = 32; ch < 256; ++ch) {
            if (std::equal(bits, bits + 16, &machine::Font8x16[ch * 16])) return static_cast<char>(ch);
        }
        return '?';
    }

    // The register state every drawing operation leaves behind.
    void expect_rest_state()
    {
        EXPECT_EQ(vga().graphics_register(0), 0) << "set/reset";
        EXPECT_EQ(vga().graphics_register(1), 0) << "enable set/reset";
        EXPECT_EQ(vga().graphics_register(5), 0) << "mode";
        EXPECT_EQ(vga().graphics_register(8), 0xFF) << "bit mask";
        EXPECT_EQ(vga().map_mask(), 0x0F);
    }

    std::filesystem::path folder;
    machine::Machine machine;
};
