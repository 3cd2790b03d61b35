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
    bool virtual_time = false;  // headless: virtual, deterministic time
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
    // The drive (0 = A:) a file handed over from outside drive C: is reached
    // through, mapped to the file's folder: D:; -1: none.
    int file_drive = 3;
    // The host folder a changed sound is kept in when the run ends (the
    // window's user folder); empty: it is not kept.
    std::string unsaved_folder;
    // Text-mode console output, UTF-8. Empty: the host's standard output.
    std::function<void(const std::string&)> console;
};

// Facts about the hardware for state dumps: ("hw.speaker", "1"), ...
using Facts = std::vector<std::pair<std::string, std::string>>;

}  // namespace machine
