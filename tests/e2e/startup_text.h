// What every headless start prints first, and the smallest complete
// settings file (no sound card), for the start-up tests.
#pragma once

#include <string>

namespace e2e {

// clang-format off
inline const std::string Banner = "\n"
    "SONDAX V2.0      (c) the SONDAX authors\n"
    "===========      Release 2.0 for the emulated PC\n"
    "\n"
    "32-bit Sample-Processing Software for PCs\n"
    "... switched to protected Mode.\n"
    "\n";
// clang-format on

inline const std::string Base = "EditSize=2000\nBufferSize=1000\nDrive=c:\nINSoundCard=none\nOUTSoundCard=none\n";

}  // namespace e2e
