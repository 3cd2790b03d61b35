#include "machine/dos_folder_cache.h"

#include <sys/stat.h>

namespace machine {

namespace {

long long Nanoseconds(const timespec& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; }

bool Same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

const std::vector<DosEntry>& DosFolderCache::names(const std::filesystem::path& folder,
                                                   const std::filesystem::path& root)
{
    struct stat info {};
    const bool known = ::stat(folder.c_str(), &info) == 0;
    const std::string key = folder.string() + '\0' + root.string();
    auto it = folders_.find(key);
    if (known && it != folders_.end() && it->second.trusted && Same(it->second.modified, info.st_mtim))
        return it->second.entries;
    if (folders_.size() >= MaxFolders) folders_.clear();
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    Folder& entry = folders_[key];
    entry.modified = info.st_mtim;
    entry.trusted = known && Nanoseconds(now) - Nanoseconds(info.st_mtim) > RacyWindowNs;
    entry.entries = read_dos_folder(folder, root, false);
    return entry.entries;
}

}  // namespace machine
