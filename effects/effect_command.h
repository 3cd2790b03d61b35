// The frame every effect command runs: the scope dialog with its title, the
// effect's own value dialog where it has one, the status box "Working...",
// the effect over the edit buffer, and the redraw of the view.
#pragma once

#include <cstdint>

#include "effects/sound.h"

// The bytes [start, end) an effect may change, for undo; end may pass the
// buffer's capacity (it is cut there).
struct WrittenRange {
    uint32_t start;
    uint64_t end;
};

struct EffectSteps {
    const char* title;  // scope dialog title
    // The effect's value dialog, nullptr when it has none; false after Cancel.
    bool (*askSettings)();
    // nullptr, or false when the effect refuses this range: then the view is
    // redrawn and nothing else happens.
    bool (*fits)(const effect::Sound& sound, uint32_t start, uint32_t end);
    // Changes the bytes of the work range; may raise sound.used.
    void (*apply)(effect::Sound& sound, uint32_t start, uint32_t end);
    // What apply may change of the edit buffer; nullptr: the work range.
    WrittenRange (*writes)(const effect::Sound& sound, uint32_t start, uint32_t end) = nullptr;
    // apply is its own inverse (a reversal, a sign flip): undo and redo run
    // it again instead of keeping the bytes.
    bool undoneByRepeating = false;
};

// Runs the frame on the work range [start, end) that the caller hands over;
// the scope dialog replaces it.
void RunEffectCommand(const EffectSteps& steps, uint32_t start, uint32_t end);
