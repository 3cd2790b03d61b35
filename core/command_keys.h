// Keys of the command table: the lower-case (or plain) keys hand a command
// the marked area, the upper-case (or shifted) keys the whole sound.
#pragma once

#include <cstdint>

// Runs the command the key belongs to, if it has one yet, and shows the
// pointer again; false for a key that is no command's.
bool RunCommandKey(uint32_t key);
