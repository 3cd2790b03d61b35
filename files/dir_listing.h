// The file browser's listing of one directory: its subdirectories, then the
// sound files that match the filter with their sizes and descriptions, then
// the eight drives A: to H:. Descriptions live beside the sound files, one
// companion file each (NAME.EXT -> NAME._XT) holding 36 characters and a zero.
#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int MaxListEntries = 399;  // directories, files and drives together
constexpr int DriveEntries = 8;      // A: .. H:, always listed
constexpr int MaxFolderListEntries = MaxListEntries - DriveEntries;
constexpr int DescriptionChars = 36;
constexpr int DescriptionFileBytes = DescriptionChars + 1;  // the text and a zero
constexpr uint8_t DriveAttrib = 0x80;                       // marks a drive entry

struct ListEntry {
    char name[13] = {};                           // 8.3 name, or "[-A-]" for a drive
    uint32_t size = 0;                            // bytes
    uint8_t attrib = 0;                           // DOS attributes, or DriveAttrib
    char description[DescriptionChars + 1] = {};  // blank-padded, zero-ended
};

struct Listing {
    std::array<ListEntry, MaxListEntries> entries;
    int count = 0;
};

bool IsDrive(const ListEntry& entry);
bool IsDirectory(const ListEntry& entry);

// Lists the directory `folder` (a DOS directory text ending in "\") with
// the file mask, as the browser shows it. Entries past the capacity are left
// out; the drives are always there.
void ReadListing(const std::string& folder, const char* mask, Listing& listing);

// The description file of a sound file: the first character after the dot
// of its last part becomes "_" ("A.VOC" -> "A._OC"; "A" -> "A._").
std::string DescriptionName(const std::string& name);
// The description of the sound file `name`: its first 36 bytes, control
// characters as blanks, blank-padded; all blanks when there is none.
void ReadDescription(const std::string& name, char (&text)[DescriptionChars + 1]);
// Writes the description file of `name`, created or replaced in full by way
// of a temporary file: the first 36 characters of text, blank-padded, and a
// zero. A file that cannot be created is skipped.
void WriteDescription(const std::string& name, const char* text);
