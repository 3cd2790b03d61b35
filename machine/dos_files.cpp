#include "machine/dos_files.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "machine/dos_folder.h"
#include "machine/dos_names.h"

namespace machine {

namespace fs = std::filesystem;

namespace {

constexpr int DriveCount = 8;  // A: .. H:
// DOS keeps a directory path of at most 64 characters, drive and first
// backslash included.
constexpr size_t MaxDosFolderChars = 64;

std::string drive_root(int drive) { return std::string(1, static_cast<char>('A' + drive)) + ":\\"; }

// Characters no part of a DOS path may hold (wildcards belong to patterns).
bool forbidden(char c) { return static_cast<unsigned char>(c) < 0x20 || std::strchr("<>|\":*?", c); }

std::string_view without_trailing_blanks(std::string_view part)
{
    const size_t end = part.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : part.substr(0, end + 1);
}

// Applies one part of a DOS path: "." stays, ".." goes up but never above
// the root of the drive. DOS ignores trailing blanks of a name.
bool apply_part(std::vector<std::string>& parts, std::string_view part)
{
    part = without_trailing_blanks(part);
    if (part.empty() || part == ".") return true;
    if (part == "..") {
        if (!parts.empty()) parts.pop_back();
        return true;
    }
    if (part.find_first_not_of('.') == std::string_view::npos) return false;
    if (std::any_of(part.begin(), part.end(), forbidden)) return false;
    parts.emplace_back(part);
    return true;
}

// The entry a DOS name part names: the one listed under that short name;
// else a host name equal but for case (the same case first); else the one
// listed under the 8.3 name DOS cuts the part to.
const DosEntry* find_entry(const DosListing& listing, const std::string& part)
{
    const auto by_short = [&listing](const std::string& name) -> const DosEntry* {
        const auto found = listing.by_short_name.find(name);
        return found == listing.by_short_name.end() ? nullptr : &listing.entries[found->second];
    };
    const std::string upper = upper_ascii(part);
    if (const DosEntry* entry = by_short(upper)) return entry;
    const DosEntry* caseless = nullptr;
    for (const DosEntry& entry : listing.entries) {
        if (entry.host_name == part) return &entry;
        if (!caseless && upper_ascii(entry.host_name) == upper) caseless = &entry;
    }
    if (caseless) return caseless;
    const std::optional<std::string> cut = dos_form(part);
    return cut ? by_short(*cut) : nullptr;
}

// Whether a host path stays inside root once links are followed. A path
// that does not exist yet needs a parent inside; a dangling link is refused,
// since creating through it would create its target.
bool confined(const fs::path& path, const fs::path& root)
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) {
        const fs::path parent = fs::canonical(path.parent_path(), ec);
        return !ec && lies_inside(parent, root);
    }
    const fs::path target = fs::canonical(path, ec);
    return !ec && lies_inside(target, root);
}

// DOS's attribute rule: plain files always; hidden, system and directory
// entries only when the search asks for them.
bool wanted(uint8_t entry_attrib, uint8_t asked)
{
    constexpr uint8_t Special = platform::AttrHidden | platform::AttrSystem | platform::AttrDirectory;
    return (entry_attrib & Special & ~asked) == 0;
}

DosEntry dot_entry(const char* name) { return {name, name, true, 0, platform::AttrDirectory}; }

platform::DosFind to_find(const DosEntry& entry)
{
    platform::DosFind found;
    std::snprintf(found.name, sizeof found.name, "%s", entry.short_name.c_str());
    found.size = entry.size;
    found.attrib = entry.attrib;
    return found;
}

// "c:\SOUNDS\*.VOC" -> folder "c:\SOUNDS\" and pattern "*.VOC".
std::pair<std::string, std::string> split_pattern(const std::string& pattern)
{
    const size_t drive_end = (pattern.size() >= 2 && pattern[1] == ':') ? 2 : 0;
    const size_t last = pattern.find_last_of("\\/");
    const size_t cut = (last == std::string::npos || last < drive_end) ? drive_end : last + 1;
    return {pattern.substr(0, cut), pattern.substr(cut)};
}

}  // namespace

DosFiles::DosFiles(const std::array<std::string, 8>& drives)
{
    for (size_t i = 0; i < drives.size(); ++i) {
        if (drives[i].empty()) continue;
        std::error_code ec;
        const fs::path root = fs::canonical(drives[i], ec);
        if (!ec && fs::is_directory(root, ec)) drives_[i] = root.string();
    }
}

std::optional<DosFiles::DosPath> DosFiles::parse(const std::string& dos_name)
{
    DosPath path;
    std::string_view rest = dos_name;
    if (rest.size() >= 2 && rest[1] == ':') {
        const char letter = upper_ascii(rest.substr(0, 1))[0];
        if (letter < 'A' || letter >= 'A' + DriveCount) return std::nullopt;
        path.drive = letter - 'A';
        rest.remove_prefix(2);
    }
    for (size_t start = 0; start <= rest.size();) {
        const size_t end = std::min(rest.find_first_of("\\/", start), rest.size());
        if (!apply_part(path.parts, rest.substr(start, end - start))) return std::nullopt;
        start = end + 1;
    }
    return path;
}

// Walks the parts through the host folders. Every part but the last must
// name a directory; a last part that names nothing becomes the 8.3 name
// DOS would create. A path of listed entries stays inside the drive, since
// links are listed only when they lead inside; a created name is checked.
std::optional<DosFiles::HostPath> DosFiles::host_path(const DosPath& path) const
{
    if (drives_[path.drive].empty()) return std::nullopt;
    const fs::path root = drives_[path.drive];
    HostPath host{root, std::nullopt};
    for (size_t i = 0; i < path.parts.size(); ++i) {
        const bool last = i + 1 == path.parts.size();
        const DosListing& listing = names_.listing(host.path, root, false);
        if (const DosEntry* entry = find_entry(listing, path.parts[i])) {
            if (!last && !entry->directory) return std::nullopt;
            host.path /= entry->host_name;
            if (last) host.entry = *entry;
            continue;
        }
        const std::optional<std::string> created = dos_form(path.parts[i]);
        if (!last || !created) return std::nullopt;
        host.path /= *created;
        if (!confined(host.path, root)) return std::nullopt;
    }
    return host;
}

std::optional<std::string> DosFiles::resolve(const std::string& dos_name) const
{
    const std::optional<DosPath> path = parse(dos_name);
    if (!path) return std::nullopt;
    const std::optional<HostPath> host = host_path(*path);
    if (!host) return std::nullopt;
    return host->path.string();
}

namespace {

// A stream over a copy of bytes, read like the file they came from. The
// stream's buffer has room for the zero a memory stream adds after what was
// written.
std::FILE* memory_file(const std::string& bytes)
{
    std::FILE* file = ::fmemopen(nullptr, bytes.size() + 1, "w+b");
    if (!file) return nullptr;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::fclose(file);
        return nullptr;
    }
    std::rewind(file);
    return file;
}

}  // namespace

// Only regular files open: opening a pipe or a device could hang the
// machine. Small listed files are read from their kept bytes.
std::FILE* DosFiles::open(const char* name, const char* mode)
{
    if (!name || !mode) return nullptr;
    const std::optional<DosPath> path = parse(name);
    if (!path) return nullptr;
    const std::optional<HostPath> host = host_path(*path);
    if (!host) return nullptr;
    const bool writes = std::strpbrk(mode, "wa+") != nullptr;
    if (host->entry) {
        if (host->entry->directory) return nullptr;
        const std::string* bytes = writes
            ? nullptr
            : names_.small_file(host->path.parent_path(), drives_[path->drive], host->entry->host_name);
        if (bytes) return memory_file(*bytes);
    } else {
        std::error_code ec;
        const fs::file_status status = fs::status(host->path, ec);
        if (fs::exists(status) && !fs::is_regular_file(status)) return nullptr;
    }
    if (writes) names_.clear();  // may create a file
    return std::fopen(host->path.c_str(), mode);
}

// DOS deletes files only, and refuses read-only ones.
bool DosFiles::remove(const char* name)
{
    if (!name) return false;
    const std::optional<std::string> path = resolve(name);
    if (!path) return false;
    std::error_code ec;
    const fs::file_status status = fs::status(*path, ec);
    if (!fs::is_regular_file(status)) return false;
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) return false;
    names_.clear();
    return fs::remove(*path, ec);
}

// DOS renames within one drive and never over an existing entry.
bool DosFiles::rename(const char* from, const char* to)
{
    if (!from || !to) return false;
    const std::optional<DosPath> source = parse(from);
    const std::optional<DosPath> target = parse(to);
    if (!source || !target || source->drive != target->drive) return false;
    if (source->parts.empty() || target->parts.empty()) return false;
    const std::optional<HostPath> from_path = host_path(*source);
    const std::optional<HostPath> to_path = host_path(*target);
    if (!from_path || !to_path) return false;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(from_path->path, ec)) || fs::exists(fs::symlink_status(to_path->path, ec)))
        return false;
    names_.clear();
    fs::rename(from_path->path, to_path->path, ec);
    return !ec;
}

bool DosFiles::find_first(const char* pattern, uint8_t attrib, platform::DosFind& found)
{
    if (!pattern) return false;
    const auto [folder_text, file_pattern] = split_pattern(pattern);
    const std::optional<DosPath> folder = parse(folder_text);
    if (!folder || file_pattern.empty()) return false;
    Search results{search(*folder, file_pattern, attrib)};
    if (results.entries.empty()) return false;
    if (searches_.size() >= MaxOpenSearches) searches_.erase(searches_.begin());
    if (next_search_ == 0) next_search_ = 1;  // 0 is never a search
    found.search = next_search_++;
    searches_[found.search] = std::move(results);
    return find_next(found);
}

bool DosFiles::find_next(platform::DosFind& found)
{
    const auto it = searches_.find(found.search);
    if (it == searches_.end()) return false;
    const uint32_t id = it->first;
    Search& search = it->second;
    found = search.entries[search.next++];
    found.search = id;
    if (search.next == search.entries.size()) searches_.erase(it);
    return true;
}

std::string DosFiles::short_name(const std::string& host_folder, const std::string& host_name) const
{
    std::error_code ec;
    const fs::path folder = fs::canonical(host_folder, ec);
    if (ec) return {};
    std::vector<std::string> names;
    for (const DosEntry& entry : read_dos_folder(folder, root_containing(folder), false))
        names.push_back(entry.host_name);
    auto place = std::lower_bound(names.begin(), names.end(), host_name);
    if (place == names.end() || *place != host_name) place = names.insert(place, host_name);
    return short_names(names)[place - names.begin()];
}

// Entries sorted by short name, "." and ".." first in a subdirectory, as
// many as one search returns at most.
std::vector<platform::DosFind> DosFiles::search(const DosPath& folder, const std::string& pattern, uint8_t attrib) const
{
    const std::optional<HostPath> host = host_path(folder);
    std::error_code ec;
    if (!host || !fs::is_directory(host->path, ec)) return {};
    std::vector<DosEntry> entries = names_.listing(host->path, drives_[folder.drive], true).entries;
    std::sort(entries.begin(), entries.end(),
              [](const DosEntry& a, const DosEntry& b) { return a.short_name < b.short_name; });
    if (!folder.parts.empty()) entries.insert(entries.begin(), {dot_entry("."), dot_entry("..")});
    std::vector<platform::DosFind> found;
    for (const DosEntry& entry : entries) {
        if (found.size() == MaxSearchEntries) break;
        if (wanted(entry.attrib, attrib) && matches_pattern(pattern, entry.short_name)) found.push_back(to_find(entry));
    }
    return found;
}

std::filesystem::path DosFiles::root_containing(const std::filesystem::path& folder) const
{
    for (const std::string& root : drives_)
        if (!root.empty() && lies_inside(folder, root)) return root;
    return folder;
}

// "C:\SUB\" for a folder inside drive C:'s, its parts by their short names;
// nothing outside the drive or past the length DOS keeps.
std::optional<std::string> DosFiles::folder_name(int drive, const fs::path& folder) const
{
    if (drives_[drive].empty() || !lies_inside(folder, drives_[drive])) return std::nullopt;
    std::string name = drive_root(drive);
    fs::path at = drives_[drive];
    for (const fs::path& part : folder.lexically_relative(at)) {
        if (part == ".") continue;
        name += short_name(at.string(), part.string()) + "\\";
        at /= part;
    }
    if (name.size() > MaxDosFolderChars) return std::nullopt;
    return name;
}

std::optional<std::string> DosFiles::reach(const std::string& host_file, int spare)
{
    std::error_code ec;
    const fs::path file = fs::absolute(host_file, ec);
    const fs::path folder = fs::canonical(file.parent_path(), ec);
    if (ec || !fs::is_directory(folder, ec) || !file.has_filename()) return std::nullopt;
    std::optional<std::string> name = folder_name(CurrentDrive, folder);
    for (int drive = 0; drive < DriveCount && !name; ++drive) {
        if (drives_[drive] == folder.string()) name = drive_root(drive);
    }
    if (!name && spare >= 0 && spare < DriveCount) {
        drives_[spare] = folder.string();
        name = drive_root(spare);
    }
    if (!name) return std::nullopt;
    return *name + short_name(folder.string(), file.filename().string());
}

}  // namespace machine
