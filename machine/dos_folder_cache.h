// The names of recently read host folders, kept while a folder stays as it
// was. Every DOS name is looked up folder by folder, so a program that opens
// one file after another in a large folder (a file dialog reading a
// description file for each sound) would otherwise read the whole folder
// for each of them.
//
// A folder counts as unchanged while its modification time stays the same.
// Host file systems keep that time in coarse steps, so a listing read within
// RacyWindowNs of the folder's last change is not kept: a change in the same
// step could not be told apart.
#pragma once

#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "machine/dos_folder.h"

namespace machine {

class DosFolderCache {
public:
    // The entries of read_dos_folder(folder, root, false), from the cache
    // when the folder has not changed since they were read.
    const std::vector<DosEntry>& names(const std::filesystem::path& folder, const std::filesystem::path& root);
    // Forgets every folder (after the program changed one itself).
    void clear() { folders_.clear(); }

private:
    static constexpr long long RacyWindowNs = 50'000'000;  // well above a file system timestamp step
    static constexpr size_t MaxFolders = 16;

    struct Folder {
        timespec modified{};
        bool trusted = false;  // read well after its last change
        std::vector<DosEntry> entries;
    };
    std::map<std::string, Folder> folders_;  // by folder and root
};

}  // namespace machine
