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

struct WindowOptions {
    int scale = 0;  // integer scale; 0: the largest that fits the desktop
    bool fullscreen = false;
};

// Runs the program in a window until it ends; returns its exit code. A script,
// when given, feeds input as in the headless host (and ends the program when
// it ends). SDL failures throw HostFailure with ExitMachineFailure.
int run_window(machine::Machine& machine, std::optional<std::vector<Step>> script, const EditorHooks& hooks,
               const WindowOptions& options);

}  // namespace host
