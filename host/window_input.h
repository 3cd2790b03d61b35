// Host keyboard and mouse events to the emulated keyboard and mouse driver.
#pragma once

#include <SDL.h>

#include <set>

#include "machine/machine.h"

namespace host {

class WindowInput {
public:
    explicit WindowInput(machine::Machine& machine)
        : machine_(machine)
    {
    }

    // A button is held at least this long, so that a program polling the
    // driver sees even the quickest click.
    static constexpr Uint32 MinimumPressMs = 50;

    void handle(const SDL_Event& event);
    // Releases the buttons whose release was held back, once their time has come.
    void release_due(Uint32 now_ms);
    // The window lost the focus: lets go of every key and button held.
    void release_all();

private:
    void key(const SDL_KeyboardEvent& event);
    void text(const char* utf8);
    void button(uint8_t bit, bool down, Uint32 time_ms);
    bool held(machine::PcKey key) const { return held_.count(key) != 0; }

    machine::Machine& machine_;
    std::set<machine::PcKey> held_;
    uint8_t buttons_ = 0;
    uint8_t held_back_ = 0;      // released by the user, not yet by the driver
    Uint32 last_press_ms_ = 0;   // SDL time of the latest press
    bool swallow_text_ = false;  // the Scroll Lock stand-in types nothing
};

}  // namespace host
