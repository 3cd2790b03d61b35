// Exit codes of the machine in front of the editor, and the failure that
// carries one out of the hosts. The editor's own codes are 0 to 7.
#pragma once

#include <stdexcept>
#include <string>

namespace host {

constexpr int ExitBadOption = 64;       // unknown option or bad value
constexpr int ExitUnreadableFile = 66;  // the FILE to open does not exist or cannot be read
constexpr int ExitMachineFailure = 70;  // machine, window or audio could not be set up or failed
constexpr int ExitBadScript = 71;       // a script line that cannot be read
constexpr int ExitMissingScript = 72;   // the script file cannot be read
constexpr int ExitSyncTimeout = 73;     // `sync` waited 600 s of machine time in vain
constexpr int ExitOutputFailure = 74;   // a screenshot, dump or other output cannot be written

// Thrown by the hosts (also from inside machine::Driver callbacks, through
// the program's stack): main() prints what() as one line and exits with code.
struct HostFailure : std::runtime_error {
    HostFailure(int exit_code, const std::string& reason)
        : std::runtime_error(reason),
          code(exit_code)
    {
    }
    int code;
};

}  // namespace host
