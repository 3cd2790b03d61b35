/*
 * Keeps listings of host folders, keyed by folder and root, for as long as one inotify instance
 * reports no event. listing first drains pending events: any event drops every kept folder, and a
 * new folder is watched before it is read and then stored. A folder that cannot be watched is read
 * into a single spare listing on each call. small_file serves file contents only from kept
 * listings and reads each file at most once.
 */
#include "machine/dos_folder_cache.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace machine {

namespace {

// Every change of an entry in a folder or of the folder itself; reading
// does not count.
constexpr uint32_t ChangeEvents = IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MODIFY
    | IN_MOVE_SELF | IN_MOVED_FROM | IN_MOVED_TO;

std::string key_of(const std::filesystem::path& folder, const std::filesystem::path& root)
{
    // A NUL byte cannot appear in a path, so each folder and root pair gets its own key.
    return folder.string() + '\0' + root.string();
}

DosListing read_listing(const std::filesystem::path& folder, const std::filesystem::path& root, bool details)
{
    DosListing listing;
    listing.entries = read_dos_folder(folder, root, details);
    for (size_t i = 0; i < listing.entries.size(); ++i) listing.by_short_name.emplace(listing.entries[i].short_name, i);
    return listing;
}

// The whole file when it holds at most limit bytes.
bool read_small(const std::filesystem::path& path, uint32_t limit, std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    // One byte beyond the limit is read to detect a larger file: with a limit of 4096, a 5000-byte
    // file yields 4097 bytes and is refused.
    bytes.resize(limit + 1);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    const bool whole = !std::ferror(file) && bytes.size() <= limit;
    std::fclose(file);
    return whole;
}

}  // namespace

const DosListing& DosFolderCache::listing(const std::filesystem::path& folder, const std::filesystem::path& root,
                                          bool details)
{
    const std::string key = key_of(folder, root);
    if (unchanged()) {
        const auto kept = folders_.find(key);
        if (kept != folders_.end()) return kept->second;
    }
    // At 16 kept folders, everything is dropped rather than evicting one.
    if (folders_.size() >= MaxFolders) clear();
    // Watched before it is read: a change while reading is reported too.
    if (!watch(folder)) return fresh_ = read_listing(folder, root, details);
    // Always stored with details, so a kept listing serves callers that want them and callers that
    // do not.
    return folders_[key] = read_listing(folder, root, true);
}

const std::string* DosFolderCache::small_file(const std::filesystem::path& folder, const std::filesystem::path& root,
                                              const std::string& host_name)
{
    const auto kept = folders_.find(key_of(folder, root));
    if (kept == folders_.end()) return nullptr;
    DosListing& listing = kept->second;
    if (const auto read = listing.small_files.find(host_name); read != listing.small_files.end()) return &read->second;
    // Entries are sorted by host name.
    const auto entry = std::lower_bound(listing.entries.begin(), listing.entries.end(), host_name,
                                        [](const DosEntry& e, const std::string& name) { return e.host_name < name; });
    if (entry == listing.entries.end() || entry->host_name != host_name) return nullptr;
    // Sizes are reliable here because kept listings always carry details.
    if (entry->directory || entry->size > SmallFileBytes) return nullptr;
    std::string bytes;
    if (!read_small(folder / host_name, SmallFileBytes, bytes)) return nullptr;
    return &(listing.small_files[host_name] = std::move(bytes));
}

void DosFolderCache::clear()
{
    folders_.clear();
    if (watcher_ >= 0) ::close(watcher_);  // ends its watches too
    watcher_ = -1;
}

bool DosFolderCache::unchanged()
{
    if (watcher_ < 0) return false;
    alignas(inotify_event) char events[4096];
    // EAGAIN means the queue is empty, so nothing changed. Any read events or any other error
    // count as a change.
    if (::read(watcher_, events, sizeof events) < 0 && errno == EAGAIN) return true;
    clear();
    return false;
}

bool DosFolderCache::watch(const std::filesystem::path& folder)
{
    if (watcher_ < 0) watcher_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return watcher_ >= 0 && ::inotify_add_watch(watcher_, folder.c_str(), ChangeEvents | IN_ONLYDIR) >= 0;
}

}  // namespace machine
