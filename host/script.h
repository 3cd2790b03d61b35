// Scripts: one step a line, read before the run starts. The runner
// (script_runner.h) feeds them to the machine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine/pc_keys.h"

namespace host {

enum class StepKind {
    Key,
    Type,
    Move,
    Down,
    Up,
    Click,
    CtrlDown,
    CtrlUp,
    ScrollLock,
    Drop,  // input steps
    Wait,
    Sync,
    Hold,
    Screenshot,
    Dump,
    DumpBuffer,
    DumpClip,
};

// Mouse button bits as the driver reports them.
constexpr uint8_t ButtonLeft = 0x01;
constexpr uint8_t ButtonRight = 0x02;
constexpr uint8_t ButtonMiddle = 0x04;

// One key step: modifiers held around an optional physical key, and the
// character it types (0: none).
struct KeyStroke {
    std::vector<machine::PcKey> modifiers;  // pressed in this order, released in reverse
    bool has_key = false;
    machine::PcKey key = machine::PcKey::Esc;
    uint8_t text = 0;  // code page 437
};

struct Step {
    StepKind kind = StepKind::Sync;
    int line = 0;             // line number in the script, from 1
    bool sync_after = false;  // input steps: implicit sync unless the line ends with " &"
    KeyStroke stroke;         // Key
    std::string text;         // Type: code page 437 bytes; Drop, Screenshot, Dump*: the file
    int x = 0, y = 0;         // Move, Click: screen pixels
    uint8_t buttons = 0;      // Down, Up, Click
    int64_t ms = 0;           // Wait, Hold
};

bool is_input(StepKind kind);

// Reads a whole script. A bad line throws HostFailure with ExitBadScript and
// "script line N: reason".
std::vector<Step> parse_script(std::string_view script);

// Reads the script file; a file that cannot be read throws HostFailure with
// ExitMissingScript.
std::vector<Step> load_script(const std::string& path);

}  // namespace host
