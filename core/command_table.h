// One table of the editing commands: their names, keys, menu rows, whether
// they work in mono, stereo or both, and the function. The key dispatch and
// both menus read it, so a command is added in one place.
#pragma once

#include <cstdint>
#include <span>

enum class Menu : uint8_t { None, Effects, Tools };

// Sound modes a command works in; in the other mode its menu row is greyed.
enum class Channels : uint8_t { Any, MonoOnly, StereoOnly };

// A command gets a work range [start, end): the marked area from the menus
// and from the keys of marks, the whole sound from the keys of all. Commands
// that ask for their scope replace it; others ignore it.
using CommandFn = void (*)(uint32_t start, uint32_t end);

struct Command {
    const char* label;  // menu label (bracketed and grey where unavailable)
    Menu menu;
    uint8_t row;  // text row in its menu; 0 outside the menus
    Channels channels;
    uint32_t areaKeys[3];  // keys that hand over the marked area; 0 ends the list
    uint32_t allKeys[3];   // keys that hand over the whole sound
    CommandFn run;         // nullptr: the row and keys do nothing
};

std::span<const Command> CommandTable();

// Whether the command works in the sound's current mode; where it does not,
// its menu row is greyed and its keys do nothing.
bool Available(const Command& c);
