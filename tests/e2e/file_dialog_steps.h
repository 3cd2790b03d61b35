// Script steps that work the file browser as a user does, for end-to-end
// tests that need a known sound in the editor or a saved file: open the
// load or save dialog from its panel button, choose the filter that lists
// the file, scroll to it, click it and confirm the All/Area/View box.
//
//   run_script(LoadSteps(folder, "DRUMS.VOC") + "dump d\n")
//
// loads DRUMS.VOC from the test's folder (drive C:, the dialog's directory
// at start) over the whole sound. Positions are screen pixels.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/dos_files.h"
#include "platform/pc.h"

namespace e2e {

// The scope box's choices; the load dialog presets All.
enum class RangeChoice { All, Area, View };

inline std::string ClickAt(int x, int y, const char* button = "left")
{
    return "click " + std::to_string(x) + " " + std::to_string(y) + " " + button + "\n";
}

// Panel buttons and the dialog's own places.
inline std::string OpenLoadDialog() { return ClickAt(60, 335); }
inline std::string OpenSaveDialog() { return ClickAt(60, 383); }
inline std::string ClickDownButton(const char* button = "left") { return ClickAt(140, 150, button); }
inline std::string ClickUpButton(const char* button = "left") { return ClickAt(140, 60, button); }
inline std::string ClickNewButton() { return ClickAt(37, 215); }
inline std::string ClickCancelButton() { return ClickAt(100, 215); }
inline std::string ClickHeaderOption(bool yes) { return ClickAt(40, yes ? 7 * 16 + 8 : 8 * 16 + 8); }
// The pixel row of a list row 1..13.
inline int ListRowY(int row) { return row * 16 + 8; }

// The filter row (1 *.VOC, 2 *.WAV, 3 *.SND, 4 *.V8, 5 *.*) and mask that
// list a file of this name.
inline int FilterRow(const std::string& name)
{
    const std::string extension = name.substr(std::min(name.find('.'), name.size()));
    const char* rows[] = {".VOC", ".WAV", ".SND", ".V8"};
    for (int i = 0; i < 4; ++i)
        if (extension == rows[i]) return i + 1;
    return 5;
}
inline std::string FilterMask(int row)
{
    const char* masks[] = {"*.VOC", "*.WAV", "*.SND", "*.V8", "*.*"};
    return masks[row - 1];
}
inline std::string ClickFilter(int row) { return ClickAt(40, row * 16 + 8); }

// The names the dialog lists in `directory` (a DOS directory below the
// root of the drive mapped to `drive_folder`, "" for the root, "SUB\\" for
// a subdirectory) with `mask`, in the dialog's order: subdirectories, the
// matching files but description files, the drives.
inline std::vector<std::string> ListedNames(const std::filesystem::path& drive_folder, const std::string& directory,
                                            const std::string& mask)
{
    std::array<std::string, 8> drives;
    drives[2] = drive_folder.string();
    machine::DosFiles dos(drives);
    std::vector<std::string> names;
    platform::DosFind found;
    const std::string where = "C:\\" + directory;
    for (bool more = dos.find_first((where + "*.*").c_str(), platform::AttrDirectory, found); more;
         more = dos.find_next(found))
        if ((found.attrib & platform::AttrDirectory) && std::strcmp(found.name, ".") != 0) names.push_back(found.name);
    for (bool more = dos.find_first((where + mask).c_str(), 0x23, found); more; more = dos.find_next(found))
        if (!std::strstr(found.name, "._")) names.push_back(found.name);
    for (char drive = 'A'; drive <= 'H'; ++drive) names.push_back(std::string("[-") + drive + "-]");
    return names;
}

// Scrolls the list from its top so that entry `index` shows, then clicks
// it (or, with key set, rests the pointer on it and presses that key).
inline std::string ClickEntry(int index, const std::string& key = "")
{
    std::string steps;
    for (int page = 0; page < index / 13; ++page) steps += ClickDownButton();
    const int y = ListRowY(index % 13 + 1);
    if (key.empty()) return steps + ClickAt(200, y);
    return steps + "move 200 " + std::to_string(y) + "\nkey " + key + "\n";
}

// The scope box: a choice, then OK.
inline std::string ConfirmRange(RangeChoice range)
{
    const int row = range == RangeChoice::All ? 6 : range == RangeChoice::Area ? 7 : 8;
    return ClickAt(310, row * 16 + 8) + ClickAt(320, 180);
}

// Loads `name` (an 8.3 name in upper case) from the dialog's current
// directory, which is `directory` below the root of the drive mapped to
// `drive_folder` (at start: the root of C:, the test's folder).
inline std::string LoadSteps(const std::filesystem::path& drive_folder, const std::string& name,
                             RangeChoice range = RangeChoice::All, const std::string& directory = "")
{
    const int filter = FilterRow(name);
    const std::vector<std::string> names = ListedNames(drive_folder, directory, FilterMask(filter));
    const auto index = static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    return OpenLoadDialog() + ClickFilter(filter) + ClickEntry(index) + ConfirmRange(range);
}

// Typing text into the editor: the BIOS keyboard buffer holds 15 keys, so
// longer texts go in pieces, each typed once the editor has taken the one
// before; a blank that ends a piece is pressed as a key.
inline std::string TypeSteps(const std::string& text)
{
    std::string steps;
    for (size_t at = 0; at < text.size(); at += 15) {
        std::string piece = text.substr(at, 15);
        size_t blanks = 0;
        while (!piece.empty() && piece.back() == ' ') {
            piece.pop_back();
            ++blanks;
        }
        if (!piece.empty()) steps += "type " + piece + "\n";
        for (; blanks > 0; --blanks) steps += "key Space\n";
    }
    return steps;
}

// Saves under a new name in the dialog's current directory, with or without
// the header, with a description.
inline std::string SaveNewSteps(const std::string& name, bool header, RangeChoice range = RangeChoice::All,
                                const std::string& description = "")
{
    return OpenSaveDialog() + ClickHeaderOption(header) + ClickNewButton() + "type " + name + "\nkey Enter\n"
        + TypeSteps(description) + "key Enter\n" + ConfirmRange(range);
}

}  // namespace e2e
