// DOS file services over host directories: drives A: .. H: map to host
// folders, names match case-insensitively, host names that do not fit 8.3
// get a stable short alias, and nothing outside a mapped folder can be
// named or reached ("..", links and absolute host paths stay inside).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "machine/dos_folder_cache.h"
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

    // The full DOS name of a host file (or of a name yet to be made in an
    // existing host folder): through drive C: when its folder lies inside
    // C:'s, else through a drive of the folder itself, mapping `spare` (0 = A:)
    // to it when no drive is. Nothing when it cannot be reached so.
    std::optional<std::string> reach(const std::string& host_file, int spare);

private:
    static constexpr int CurrentDrive = 2;            // C:, its current directory the root
    static constexpr size_t MaxSearchEntries = 1024;  // entries one search returns at most
    static constexpr size_t MaxOpenSearches = 16;     // unfinished searches kept; the oldest goes first

    struct DosPath {
        int drive = CurrentDrive;        // 0 = A:
        std::vector<std::string> parts;  // "." and ".." already applied
    };
    struct Search {
        std::vector<platform::DosFind> entries;
        size_t next = 0;
    };

    struct HostPath {
        std::filesystem::path path;
        std::optional<DosEntry> entry;  // the listed entry the last part names; none for the root or a new name
    };

    static std::optional<DosPath> parse(const std::string& dos_name);
    std::optional<HostPath> host_path(const DosPath& path) const;
    std::vector<platform::DosFind> search(const DosPath& folder, const std::string& pattern, uint8_t attrib) const;
    std::filesystem::path root_containing(const std::filesystem::path& folder) const;
    std::optional<std::string> folder_name(int drive, const std::filesystem::path& folder) const;

    std::array<std::string, 8> drives_;  // canonical host folders; empty: not mapped
    std::map<uint32_t, Search> searches_;
    mutable DosFolderCache names_;  // the folders names are looked up in
    uint32_t next_search_ = 1;
};

}  // namespace machine
