// What the hosts need of the editor, handed in by main() so that the hosts
// (and their tests) do not link the editor's entry points.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace host {

struct EditorHooks {
    // Runs the program on the installed PC; it ends by throwing platform::ProgramExit.
    std::function<void()> program;
    // Appends the edit state as "name=value" lines.
    std::function<void(std::string&)> dump_state;
    // The used bytes of the edit buffer [0, VOClast) and of the clip buffer [0, BUFletzte).
    std::function<std::span<const uint8_t>()> edit_buffer;
    std::function<std::span<const uint8_t>()> clip_buffer;
    // The name of the file last loaded or saved; empty before one.
    std::function<std::string()> file_name;
};

}  // namespace host
