// What the machine is built with (the card, its ports, the drives, the
// console) and the facts it reports about its hardware for state dumps.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace machine {

enum class CardModel { None, Sb1, Sb2, SbPro };

struct Options {
    bool virtual_time = false;     // headless: virtual, deterministic time
    CardModel card = CardModel::SbPro;
    uint16_t sb_base = 0x220;
    uint8_t sb_dma = 1;
    uint16_t da_port = 0x378;
    uint16_t ad_port = 0x300;
    bool mouse = true;
    bool vga = true;
    // Host directories of drives A: .. H:; an empty entry is not mapped.
    // The start directory is drive C: unless C: is mapped elsewhere.
    std::array<std::string, 8> drives;
    // The folder the process started in: drive C: unless C: is mapped. The
    // DMA block file SONDAX##.$$$ is written into drive C:'s folder at start.
    std::string start_directory = ".";
    // Text-mode console output, UTF-8. Empty: the host's standard output.
    std::function<void(const std::string&)> console;
};

// Facts about the hardware for state dumps: ("hw.speaker", "1"), ...
using Facts = std::vector<std::pair<std::string, std::string>>;

}  // namespace machine
