// A sound file handed to the editor from outside: named on the command
// line, dropped on the window or by a script's `drop` step.
#pragma once

#include <optional>
#include <string>

namespace host {

// Why the file cannot be opened ("no file 'x'"), or nothing when it can be read.
std::optional<std::string> unreadable_reason(const std::string& path);

// The path, when the file can be read; else throws HostFailure with
// ExitUnreadableFile and the reason.
std::string readable_file(const std::string& path);

}  // namespace host
