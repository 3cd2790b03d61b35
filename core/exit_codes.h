// The program's exit codes.
#pragma once

constexpr int ExitNormal = 0;
constexpr int ExitFileMissing = 1;      // SONDAX.INI or the panel picture cannot be opened
constexpr int ExitSoundBlaster = 2;     // bad DMA channel, card not found
constexpr int ExitEditSizeMissing = 3;  // no EditSize in SONDAX.INI
constexpr int ExitBadSetting = 4;       // another setting missing or wrong
constexpr int ExitNoMemory = 5;         // a sample buffer cannot be allocated
constexpr int ExitNoVga = 6;
constexpr int ExitNoMouse = 7;
