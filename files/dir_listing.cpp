/*
 * Builds the browser's listing with DOS find calls: directories first, then files matching the
 * mask with descriptions from their companion files, and the drive entries last. The directory and
 * file searches stop at MaxFolderListEntries, which leaves exactly DriveEntries slots, so
 * AddDrives always fits. DescriptionName maps a sound file to the companion file that the
 * description reader and writer use.
 */
#include "files/dir_listing.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "files/safe_write.h"
#include "platform/pc.h"

namespace {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Files whose names hold this are descriptions, never listed.
constexpr const char* DescriptionMark = "._";
constexpr uint8_t FileSearchAttrib = platform::AttrReadOnly | platform::AttrHidden | platform::AttrArchive;

bool Full(const Listing& listing) { return listing.count >= MaxFolderListEntries; }

ListEntry& Append(Listing& listing, const platform::DosFind& found)
{
    ListEntry& entry = listing.entries[listing.count++];
    // Resetting the entry clears whatever an earlier listing left in this slot before the found
    // name, size and attributes are copied in.
    entry = ListEntry{};
    std::snprintf(entry.name, sizeof entry.name, "%s", found.name);
    entry.size = found.size;
    entry.attrib = found.attrib;
    std::memset(entry.description, ' ', DescriptionChars);
    return entry;
}

// Every subdirectory and "..", never ".".
void AddDirectories(const std::string& folder, Listing& listing)
{
    platform::DosFind found;
    for (bool more = platform::pc().dos_find_first((folder + "*.*").c_str(), platform::AttrDirectory, found);
         more && !Full(listing); more = platform::pc().dos_find_next(found)) {
        // A directory search also returns plain files, so the attribute bit is tested; "." is
        // dropped and ".." kept for going up.
        if ((found.attrib & platform::AttrDirectory) && std::strcmp(found.name, ".") != 0) Append(listing, found);
    }
}

void AddFiles(const std::string& folder, const char* mask, Listing& listing)
{
    platform::DosFind found;
    for (bool more = platform::pc().dos_find_first((folder + mask).c_str(), FileSearchAttrib, found);
         more && !Full(listing); more = platform::pc().dos_find_next(found)) {
        // Companion files can match the mask too (for example "*.*"), so any name holding "._" is
        // skipped.
        if (std::strstr(found.name, DescriptionMark)) continue;
        ListEntry& entry = Append(listing, found);
        ReadDescription(folder + entry.name, entry.description);
    }
}

void AddDrives(Listing& listing)
{
    for (int i = 0; i < DriveEntries; ++i) {
        ListEntry& entry = listing.entries[listing.count++];
        entry = ListEntry{};
        // 'A' + i gives "[-A-]" to "[-H-]"; ClickEntry takes the drive letter from index 2 of this
        // name.
        std::snprintf(entry.name, sizeof entry.name, "[-%c-]", 'A' + i);
        entry.attrib = DriveAttrib;
    }
}

}  // namespace

bool IsDrive(const ListEntry& entry) { return entry.attrib == DriveAttrib; }
bool IsDirectory(const ListEntry& entry) { return !IsDrive(entry) && (entry.attrib & platform::AttrDirectory); }

void ReadListing(const std::string& folder, const char* mask, Listing& listing)
{
    listing.count = 0;
    AddDirectories(folder, listing);
    AddFiles(folder, mask, listing);
    AddDrives(listing);
}

std::string DescriptionName(const std::string& name)
{
    const size_t part = name.find_last_of("\\/:");
    // The dot is searched only after the last separator, so a dot in a directory name is ignored:
    // "C:\S.D\A" has none and becomes "C:\S.D\A._", while "C:\S\A.VOC" turns its 'V' into '_',
    // giving "C:\S\A._OC".
    const size_t dot = name.find('.', part == std::string::npos ? 0 : part + 1);
    if (dot == std::string::npos) return name + "._";
    std::string result = name;
    // A name ending in a dot, such as "A.", has no character to replace, so "_" is appended to
    // give "A._".
    if (dot + 1 < result.size()) result[dot + 1] = '_';
    else result += '_';
    return result;
}

void ReadDescription(const std::string& name, char (&text)[DescriptionChars + 1])
{
    std::memset(text, ' ', DescriptionChars);
    text[DescriptionChars] = '\0';
    FileHandle file(platform::pc().dos_open(DescriptionName(name).c_str(), "rb"), std::fclose);
    if (!file) return;
    // At most 36 bytes are read, so the zero at index 36 stays and a short file leaves the rest
    // blank.
    const size_t got = std::fread(text, 1, DescriptionChars, file.get());
    // Control characters would move the BIOS cursor when the text is shown.
    for (size_t i = 0; i < got; ++i)
        if (static_cast<uint8_t>(text[i]) < ' ') text[i] = ' ';
}

void WriteDescription(const std::string& name, const char* text)
{
    char bytes[DescriptionFileBytes];
    std::memset(bytes, ' ', DescriptionChars);
    // strnlen caps the copy at 36 characters, so a longer text is cut and a shorter one keeps its
    // blank padding.
    std::memcpy(bytes, text, strnlen(text, DescriptionChars));
    bytes[DescriptionChars] = '\0';
    SafeFile file;
    if (SafeOpen(file, DescriptionName(name).c_str())) SafeWrite(file, bytes, sizeof bytes);
    SafeCommit(file);
}
