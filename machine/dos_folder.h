// A host folder as DOS sees it: its regular files and directories with
// their short names, sizes and attributes. Links count only when they lead
// to a place inside the drive's folder; other kinds of host files (pipes,
// sockets, devices) are not shown.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace machine {

struct DosEntry {
    std::string host_name;
    std::string short_name;  // 8.3, upper case
    bool directory = false;
    uint32_t size = 0;   // bytes; larger files show 4 GB - 1
    uint8_t attrib = 0;  // platform::Attr* bits
};

// A FAT directory holds at most 65536 entries; a host folder is read no
// further than that.
constexpr size_t MaxFolderEntries = 65536;

// The entries of `folder` sorted by host name. Both paths are canonical.
// Without details only names, short names and the directory flag are filled.
std::vector<DosEntry> read_dos_folder(const std::filesystem::path& folder, const std::filesystem::path& root,
                                      bool details);

// Whether a canonical path is root or lies below it.
bool lies_inside(const std::filesystem::path& path, const std::filesystem::path& root);

}  // namespace machine
