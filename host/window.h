// The window host: the program runs on its own thread in real time; this
// thread owns SDL, shows the emulated screen at the display's refresh and
// turns host keyboard and mouse events into emulated input.
#pragma once

#include <optional>
#include <vector>

#include "host/editor_hooks.h"
#include "host/script.h"
#include "machine/machine.h"

namespace host {

class ConsoleLog;

struct WindowOptions {
    int scale = 0;  // integer scale; 0: the largest that fits the desktop
    bool fullscreen = false;
    // The program's text-mode output; when given, a start-up error (codes
    // 1..7) leaves it on screen until a key or the close button.
    const ConsoleLog* console = nullptr;
};

// Runs the program in a window until it ends; returns its exit code. A script,
// when given, feeds input as in the headless host (and ends the program when
// it ends). The title shows the loaded file's name; Print Screen saves the
// screen as sondax-NNN.png in the working folder. SDL failures throw
// HostFailure with ExitMachineFailure.
int run_window(machine::Machine& machine, std::optional<std::vector<Step>> script, const EditorHooks& hooks,
               const WindowOptions& options);

}  // namespace host
