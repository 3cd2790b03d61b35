// A machine with an edit buffer and the view drawn, and a user who acts on
// the modal dialogs and menus one input poll at a time: clicks, keys and
// looks at the screen while the dialog waits.
#pragma once

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/pc_keys.h"
#include "tests/machine/fact.h"
#include "tests/ui/view_fixture.h"
#include "ui/view.h"

namespace edit_test {

class DialogFixture : public view_test::ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        UseBuffer(100000);
        ES.Auss0 = 1000;
        ES.Auss1 = 5000;
        RedrawView(Panel::Redraw);
        Pc().mouse_show();  // as the main loop has it
        Fresh();
    }

    // Forgets what the user was going to do; the pointer stays where it is.
    void Fresh()
    {
        script = std::make_unique<view_test::PointerScript>(Pc());
        Pc().set_driver(script.get());
    }

    // Releases, moves to (x, y) and presses the buttons for a few polls.
    void Click(int x, int y, uint8_t buttons = 1)
    {
        script->add(x, y, 0, 2);
        script->add(x, y, buttons, 2);
    }
    // With no button down at (x, y), a typed character or a key press.
    void Type(int x, int y, char ch)
    {
        script->add(x, y, 0, 2);
        script->look([this, ch] { Pc().post_text(static_cast<uint8_t>(ch)); });
        script->add(x, y, 0, 2);
    }
    void Press(int x, int y, machine::PcKey key)
    {
        script->add(x, y, 0, 2);
        script->look([this, key] {
            Pc().post_key(key, true);
            Pc().post_key(key, false);
        });
        script->add(x, y, 0, 2);
    }
    void Esc(int x = 300, int y = 100) { Press(x, y, machine::PcKey::Esc); }
    // No button down at (x, y) for a few polls.
    void Release(int x, int y) { script->add(x, y, 0, 2); }
    // Runs look at the next poll, with the pointer and buttons of the step
    // before: call it first or after a release, while the dialog waits.
    void Look(std::function<void()> look) { script->look(std::move(look)); }
    // Ends the user's actions: a dialog that still asks fails the test.
    void Done()
    {
        script->add(300, 100, 0, 2);
        script->look([] { throw std::runtime_error("the dialog is still waiting"); });
    }

    std::string Fact(const std::string& name) { return FactOf(Pc(), name); }
    std::string Range() { return Fact("hw.mouse.range"); }
    bool PointerShown() { return Pc().mouse().visible(); }

    // The characters of n cells from (col, row) drawn in colour ink.
    std::string Text(int col, int row, int n, uint8_t ink = 15)
    {
        std::string text;
        for (int i = 0; i < n; ++i) text += Cell(col + i, row, ink);
        return text;
    }
    // Pixels of the cell (col, row) with colour c.
    int CellPixels(int col, int row, uint8_t c)
    {
        int n = 0;
        for (int y = row * 16; y < row * 16 + 16; ++y)
            for (int x = col * 8; x < col * 8 + 8; ++x) n += Pixel(x, y) == c;
        return n;
    }
    // The waveform rows 0..255, for comparing the picture before and after.
    std::vector<uint8_t> Waveform()
    {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 640; ++x) pixels.push_back(Pixel(x, y));
        return pixels;
    }

    static constexpr const char* Confined = "285,75,445,215";
    static constexpr const char* Free = "0,0,639,479";

private:
    char Cell(int col, int row, uint8_t ink)
    {
        uint8_t glyph[machine::Font8x16Height] = {};
        for (int line = 0; line < machine::Font8x16Height; ++line)
            for (int bit = 0; bit < 8; ++bit)
                if (Pixel(col * 8 + bit, row * 16 + line) == ink) glyph[line] |= 0x80 >> bit;
        for (int c = ' '; c < 256; ++c)
            if (std::memcmp(glyph, &machine::Font8x16[c * machine::Font8x16Height], sizeof glyph) == 0)
                return static_cast<char>(c);
        return '?';
    }
};

}  // namespace edit_test
