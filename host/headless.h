// The headless host: no window and no audio device; virtual time; the script
// is the only input.
#pragma once

#include <vector>

#include "host/editor_hooks.h"
#include "host/script.h"
#include "machine/machine.h"

namespace host {

// Runs the program on this thread with the script as its driver; returns the
// program's exit code. Script failures throw HostFailure.
int run_headless(machine::Machine& machine, std::vector<Step> steps, const EditorHooks& hooks);

}  // namespace host
