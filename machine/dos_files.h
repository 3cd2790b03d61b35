// DOS file services over host directories: drives A: .. H: map to host
// folders, names match case-insensitively, host names that do not fit 8.3
// get a stable short alias, and nothing outside a mapped folder can be
// named or reached ("..", links and absolute host paths stay inside).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/pc.h"

namespace machine {

class DosFiles {
public:
    // drives[i] is the host folder of drive 'A' + i, empty when not mapped.
    // The current drive is C:, its current directory the root.
    explicit DosFiles(const std::array<std::string, 8>& drives);

    // The host path a DOS name stands for, or nothing when it cannot be named
    // (unmapped drive, a directory on the way that does not exist). The last
    // part need not exist (for creating files).
    std::optional<std::string> resolve(const std::string& dos_name) const;

    std::FILE* open(const char* name, const char* mode);
    bool remove(const char* name);
    bool rename(const char* from, const char* to);

    // Directory search with DOS wildcards (* and ?, 8.3 semantics) and the
    // attribute rule of DOS: plain files always, directories (and hidden and
    // system files) only when asked for. "." and ".." are listed below the root.
    bool find_first(const char* pattern, uint8_t attrib, platform::DosFind& found);
    bool find_next(platform::DosFind& found);

    // The 8.3 name under which a host name in this folder is listed.
    std::string short_name(const std::string& host_folder, const std::string& host_name) const;

private:
    std::array<std::string, 8> drives_;
    struct Search {
        std::vector<platform::DosFind> entries;
        size_t next = 0;
    };
    std::map<uint32_t, Search> searches_;
    uint32_t next_search_ = 1;
};

}  // namespace machine
