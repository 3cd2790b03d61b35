// The files a script writes: screenshots, state dumps and buffer dumps. A file
// that cannot be written throws HostFailure with ExitOutputFailure.
#pragma once

#include <string>
#include <string_view>

#include "host/editor_hooks.h"
#include "machine/machine.h"

namespace host {

void write_file(const std::string& path, std::string_view bytes);

// The screen as shown, pointer not drawn, as a 640 x 480 RGB PNG.
void write_screenshot(const machine::Machine& machine, const std::string& path);

// The edit state, then the machine's facts, one "name=value" line each.
void write_state_dump(const machine::Machine& machine, const EditorHooks& hooks, const std::string& path);

}  // namespace host
