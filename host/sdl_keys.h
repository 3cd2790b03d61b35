// Host keys (SDL scan codes, by physical position) to PC keyboard keys.
#pragma once

#include <SDL.h>

#include <optional>

#include "machine/pc_keys.h"

namespace host {

// The PC key at the same place. The key left of 1 (SDL_SCANCODE_GRAVE) is
// Scroll Lock, which few laptops have. Right Alt has none: it is AltGr on
// many layouts and left to the host's text input.
std::optional<machine::PcKey> pc_key_for(SDL_Scancode scancode);

// A keypad key that types a digit or the decimal point while Num Lock is on.
bool is_keypad_number(SDL_Scancode scancode);

}  // namespace host
