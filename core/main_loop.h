// The main loop: polls the mouse and, while no button is down, the keyboard,
// and runs one command a key or a panel region.
#pragma once

#include <cstdint>

// Runs until the user quits (or the host ends the editor through QuitPrg).
// A file the host hands over is loaded there, between two commands.
[[noreturn]] void MainLoop();

// One key code of the key table; unlisted codes are ignored.
void RunKey(uint32_t key);
// One press at (x, y) with the button state; waits for the release (except
// in the waveform area). Returns true when the quit region was pressed.
bool RunRegion(uint16_t x, uint16_t y, uint16_t buttons);
