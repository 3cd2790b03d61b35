/*
 * Fuzz checks for the panel picture loader, the settings reader and the directory listing with its
 * description files. Each check runs against the in-memory PC, with the input set as its file
 * bytes and the edit state reset. Check aborts on any broken rule. The listing target also feeds
 * the search results and clears them at the end, so the next input starts without entries.
 */
#include "tests/fuzz/input_entry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/init_steps.h"
#include "files/dir_listing.h"
#include "state/edit_state.h"
#include "tests/fuzz/memory_pc.h"
#include "ui/pcx.h"

namespace {

MemoryPc& Pc()
{
    static MemoryPc pc;
    return pc;
}

void UseFile(const uint8_t* data, size_t size)
{
    Pc().set_file(data, size);
    platform::install(&Pc());
    ResetEditState();
}

void Check(bool rule)
{
    if (!rule) std::abort();
}

template <size_t N>
bool ZeroEnded(const char (&text)[N])
{
    return std::memchr(text, '\0', N) != nullptr;
}

// Entries split by '/': an attribute byte, then the name (cut to 8.3 room).
std::vector<platform::DosFind> FoundEntries(const uint8_t* data, size_t size)
{
    std::vector<platform::DosFind> found;
    for (size_t start = 0; start < size;) {
        // A slash at the start or two in a row give an empty entry, while a trailing slash adds
        // none: "a/" gives one entry, "/a" gives two.
        const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data + start, '/', size - start));
        const size_t stop = end ? static_cast<size_t>(end - data) : size;
        platform::DosFind entry;
        if (stop > start) {
            entry.attrib = data[start];
            // The name copy leaves at least the last byte of the field unwritten.
            std::memcpy(entry.name, data + start + 1, std::min(stop - start - 1, sizeof entry.name - 1));
        }
        // The size is derived from where the entry ends, so entries get differing sizes.
        entry.size = static_cast<uint32_t>(stop * 2654435761u);
        found.push_back(entry);
        start = stop + 1;
    }
    return found;
}

void CheckListing(const Listing& listing, size_t found)
{
    Check(listing.count >= DriveEntries && listing.count <= MaxListEntries);
    // The fake search finds every entry twice: once for directories, once for files.
    Check(static_cast<size_t>(listing.count) <= 2 * found + DriveEntries);
    for (int i = 0; i < listing.count; ++i) {
        const ListEntry& entry = listing.entries[i];
        Check(ZeroEnded(entry.name));
        if (IsDrive(entry)) continue;  // drives have no description
        Check(std::strlen(entry.description) == DescriptionChars);
        for (const char c : std::string(entry.description)) Check(static_cast<uint8_t>(c) >= ' ');
    }
}

// What a start that got past the settings may rely on.
void CheckSettingRanges()
{
    Check(ES.VOClength >= 1 && ES.BUFlength >= 1);
    Check(ES.PlaySpeed >= 1);
    for (const uint32_t volume :
         {ES.VOCVOLl, ES.VOCVOLr, ES.LineVOLl, ES.LineVOLr, ES.MicVOL, ES.CDVOL, ES.MasterVOLl, ES.MasterVOLr})
        Check(volume <= 15);
    Check(ES.ADPort <= 0xFFFF && ES.DAPort <= 0xFFFF);
    Check(ES.SB_DMAChannel == 0 || ES.SB_DMAChannel == 1 || ES.SB_DMAChannel == 3);
}

}  // namespace

int FuzzPanelPicture(const uint8_t* data, size_t size)
{
    UseFile(data, size);
    xload(0);
    return 0;
}

int FuzzSettings(const uint8_t* data, size_t size)
{
    UseFile(data, size);
    std::FILE* ini = platform::pc().dos_open("SONDAX.INI", "r");
    DeviceTexts texts;
    try {
        ReadGeneralSettings(ini);
        ReadDeviceSettings(ini, texts);
        CheckSettingRanges();
    } catch (const platform::ProgramExit&) {
        Check(ini == nullptr);  // every way out closes the file
    }
    if (ini) std::fclose(ini);
    // The drive and both device texts must keep a zero byte inside their arrays whatever the input
    // holds.
    Check(ZeroEnded(ES.Drive) && ZeroEnded(texts.in) && ZeroEnded(texts.out));
    ResetEditState();
    return 0;
}

int FuzzDescriptions(const uint8_t* data, size_t size)
{
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, '\0', size));
    // The header runs to the first zero, or over the whole input if there is none. The content
    // starts after that zero and is empty without one, e.g. "ab" gives a header of 2 and content
    // from 2.
    const size_t header = zero ? static_cast<size_t>(zero - data) : size;
    const size_t content = std::min(header + 1, size);
    UseFile(data + content, size - content);
    std::vector<platform::DosFind> found = FoundEntries(data, header);
    const size_t entries = found.size();
    Pc().set_found(std::move(found));
    static Listing listing;
    ReadListing("C:\\SOUNDS\\", "*.VOC", listing);
    CheckListing(listing, entries);
    for (int i = 0; i < listing.count; ++i) {
        const std::string name = DescriptionName(listing.entries[i].name);
        // Each entry's description file name must contain "._".
        Check(name.find("._") != std::string::npos);
    }
    // The content goes in as a C string, so it ends at its first zero byte.
    WriteDescription("C:\\SOUNDS\\A.VOC", std::string(data + content, data + size).c_str());
    Pc().set_found({});
    return 0;
}
