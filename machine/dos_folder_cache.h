// Recently read host folders, kept while the host reports no change in them.
// Every DOS name is looked up folder by folder, and a file dialog lists a
// folder and opens the small description file of each sound in it: kept
// listings (with sizes and attributes) and kept contents of small files let
// these calls go without host file calls.
//
// A kept folder is watched through inotify: any change in it (an entry
// created, removed, renamed, written or its attributes changed), made by
// this program or any other, drops every kept folder and its watch. Where
// the host cannot watch a folder, it is read afresh for every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "machine/dos_folder.h"

namespace machine {

// One folder as read_dos_folder gives it, with its entries by short name.
struct DosListing {
    std::vector<DosEntry> entries;
    std::unordered_map<std::string, size_t> by_short_name;  // index into entries
    std::map<std::string, std::string> small_files;         // contents read so far, by host name
};

class DosFolderCache {
public:
    DosFolderCache() = default;
    DosFolderCache(const DosFolderCache&) = delete;
    DosFolderCache& operator=(const DosFolderCache&) = delete;
    ~DosFolderCache() { clear(); }

    // The listing of read_dos_folder(folder, root, details): the kept one
    // (always with details) while the folder is unchanged. The reference
    // holds until the next call.
    const DosListing& listing(const std::filesystem::path& folder, const std::filesystem::path& root, bool details);

    // The bytes of the regular file host_name of at most SmallFileBytes in a
    // kept folder, read once; nothing for other files or when the folder is
    // not kept. Changes are not read again: the caller has just listed the
    // folder.
    const std::string* small_file(const std::filesystem::path& folder, const std::filesystem::path& root,
                                  const std::string& host_name);

    // Forgets every folder (after the program changed one itself).
    void clear();

private:
    static constexpr size_t MaxFolders = 16;
    static constexpr uint32_t SmallFileBytes = 4096;

    bool unchanged();  // reads the pending changes; any change forgets every folder
    bool watch(const std::filesystem::path& folder);

    int watcher_ = -1;                           // the inotify instance of the kept folders; -1 while none is kept
    std::map<std::string, DosListing> folders_;  // by folder and root
    DosListing fresh_;                           // a folder that could not be watched, read for one call
};

}  // namespace machine
