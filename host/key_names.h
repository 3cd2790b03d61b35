// Keys by name, as scripts write them, and the keys of a US keyboard that
// type each ASCII character.
#pragma once

#include <optional>
#include <string_view>

#include "machine/pc_keys.h"

namespace host {

// Enter Esc Tab Backspace Home End Left Right Up Down PageUp PageDown Insert
// Delete F1..F12 (case-sensitive).
std::optional<machine::PcKey> named_key(std::string_view name);

struct UsKey {
    machine::PcKey key;
    bool shifted;  // typed with Shift held
};

// The US-layout key that types an ASCII character (space included).
std::optional<UsKey> us_key_for(char ch);

}  // namespace host
