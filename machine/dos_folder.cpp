#include "machine/dos_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>

#include "machine/dos_names.h"
#include "platform/pc.h"

namespace machine {

namespace fs = std::filesystem;

namespace {

// The kind of a listed entry, following links that stay inside root;
// not_found for everything DOS does not show. The type of a plain entry
// comes with the directory read, so only links cost a look-up.
fs::file_type listed_type(const fs::directory_entry& entry, const fs::path& root)
{
    std::error_code ec;
    if (entry.is_symlink(ec)) {
        const fs::path target = fs::canonical(entry.path(), ec);
        if (ec || !lies_inside(target, root)) return fs::file_type::not_found;
    }
    if (entry.is_directory(ec)) return fs::file_type::directory;
    if (entry.is_regular_file(ec)) return fs::file_type::regular;
    return fs::file_type::not_found;
}

// Size and attributes: archive for files, directory for folders, read-only
// when the owner may not write, hidden for host names starting with a dot.
void add_details(DosEntry& entry, const fs::path& path)
{
    entry.attrib = entry.directory ? platform::AttrDirectory : platform::AttrArchive;
    if (entry.host_name.front() == '.') entry.attrib |= platform::AttrHidden;
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0) return;
    if (!(info.st_mode & S_IWUSR)) entry.attrib |= platform::AttrReadOnly;
    if (!entry.directory)
        entry.size = static_cast<uint32_t>(std::min<uintmax_t>(info.st_size, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

std::vector<DosEntry> read_dos_folder(const fs::path& folder, const fs::path& root, bool details)
{
    std::vector<DosEntry> entries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end && entries.size() < MaxFolderEntries;
         it.increment(ec)) {
        const fs::file_type type = listed_type(*it, root);
        if (type == fs::file_type::not_found) continue;
        entries.push_back({it->path().filename().string(), "", type == fs::file_type::directory});
    }
    std::sort(entries.begin(), entries.end(),
              [](const DosEntry& a, const DosEntry& b) { return a.host_name < b.host_name; });
    std::vector<std::string> names;
    for (const DosEntry& entry : entries) names.push_back(entry.host_name);
    const std::vector<std::string> shorts = short_names(names);
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].short_name = shorts[i];
        if (details) add_details(entries[i], folder / entries[i].host_name);
    }
    return entries;
}

bool lies_inside(const fs::path& path, const fs::path& root)
{
    const fs::path relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace machine
