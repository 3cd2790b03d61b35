#include "core/command_keys.h"

#include "core/command_table.h"
#include "state/range.h"
#include "ui/mouse.h"
#include "ui/release_wait.h"

namespace {

bool Listed(const uint32_t (&keys)[3], uint32_t key)
{
    for (uint32_t k : keys)
        if (k != 0 && k == key) return true;
    return false;
}

// A key of a command that the menus grey in the sound's current mode does
// nothing, as the greyed row.
void Run(const Command& c, Scope scope)
{
    if (!c.run || !Available(c)) return;
    const auto kind = static_cast<uint8_t>(scope);
    c.run(range(kind, RangeEnd::Start), range(kind, RangeEnd::End));
    // A dialog confirmed with a click returns while the button is held; the
    // loop would take that press as a mark in the waveform under the dialog.
    WaitForRelease();
    mouse_(1);  // a command that confirmed a dialog leaves it hidden
}

}  // namespace

bool RunCommandKey(uint32_t key)
{
    for (const Command& c : CommandTable()) {
        if (Listed(c.areaKeys, key)) {
            Run(c, Scope::Area);
            return true;
        }
        if (Listed(c.allKeys, key)) {
            Run(c, Scope::All);
            return true;
        }
    }
    return false;
}
