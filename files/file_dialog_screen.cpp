/*
 * Draws the file browser on the upper part of the screen. DrawFileDialog clears that area and
 * draws the options, the frame and the buttons. ShowListing repaints the list column for a scroll
 * position. ToggleOptionHighlights marks the filter and header choices it reads from the edit
 * state. Button rectangles are given in pixels while texts sit in 8 x 16 cells, so each label's
 * cells must lie inside its rectangle.
 */
#include "files/file_dialog_screen.h"

#include <algorithm>
#include <cstdio>

#include "files/file_filter.h"
#include "state/edit_state.h"
#include "ui/map_mask.h"
#include "ui/text.h"
#include "ui/vga_draw.h"
#include "ui/widgets.h"

namespace {

constexpr uint8_t TextColour = 15;
constexpr uint8_t FrameColour = 15;
constexpr uint8_t ButtonColour = 3;
constexpr uint8_t ButtonBevel = 5;
constexpr uint8_t ClearAll = 0;  // GraphLoesch: rows 0-255

// The option highlight: full blocks in colour 12, written with exclusive-or.
constexpr uint8_t HighlightChar = 0xDB;
constexpr uint8_t HighlightColour = 0x8C;
constexpr uint8_t FilterHighlightColumn = 8;
constexpr uint8_t HeaderHighlightColumn = 10;
constexpr uint8_t HeaderYesRow = 7, HeaderNoRow = 8;

constexpr uint32_t KilobyteAbove = 10000;  // larger sizes are shown in kB
constexpr uint32_t MegabyteAbove
    = 999999 * 1024u + 1023;  // larger ones in MB: seven digits of kB reach the description

// Inclusive pixel corners; a label's cells fall inside, e.g. column 17 starts at x 136, between
// 123 and 156.
struct Button {
    uint16_t x1, y1, x2, y2;
};
constexpr Button UpButton = {123, 40, 156, 90};
constexpr Button DownButton = {123, 103, 156, 185};
constexpr Button NewButton = {12, 200, 61, 230};
constexpr Button CancelButton = {66, 200, 144, 230};

// Box blanks the rectangle on all planes before MBOX bevels it, so the button is drawn on an empty
// field.
void DrawButton(const Button& b)
{
    Box(b.x1, b.y1, b.x2, b.y2, AllPlanes);
    MBOX(b.x1, b.y1, b.x2, b.y2, ButtonColour, ButtonBevel);
}

void DrawFrame()
{
    constexpr uint16_t Right = 638, Bottom = 240;
    line(0, 0, Right, 0, FrameColour);
    line(0, Bottom, Right, Bottom, FrameColour);
    line(0, 0, 0, Bottom, FrameColour);
    line(Right, 0, Right, Bottom, FrameColour);
}

void DrawOptions(FileMode mode)
{
    teletype("Show:  *.VOC", 2, 1, TextColour);
    teletype("*.WAV", 9, 2, TextColour);
    teletype("*.SND", 9, 3, TextColour);
    teletype("*.V8", 9, 4, TextColour);
    teletype("*.*", 9, 5, TextColour);
    teletype("Header:  yes", 2, HeaderYesRow, TextColour);
    teletype("         no", 2, HeaderNoRow, TextColour);
    teletype(mode == FileMode::Load ? "Load File" : "Save File", 2, 10, TextColour);
}

void DrawButtons(FileMode mode)
{
    DrawButton(UpButton);
    teletype("u", 17, 3, TextColour);
    teletype("p", 17, 4, TextColour);
    DrawButton(DownButton);
    const char* down[] = {"d", "o", "w", "n"};
    // One letter per row, rows 7 to 10 (y 112 to 175), which lies inside DownButton's 103 to 185.
    for (uint8_t i = 0; i < 4; ++i) teletype(down[i], 17, static_cast<uint8_t>(7 + i), TextColour);
    // Only a save offers New, since only a save takes a name that is not yet in the listing.
    if (mode == FileMode::Save) {
        DrawButton(NewButton);
        teletype("New", 3, 13, TextColour);
    }
    DrawButton(CancelButton);
    teletype("Cancel", 10, 13, TextColour);
}

// " [DIRECTORY]", nothing for a drive, or the size: bytes up to 10000,
// whole kilobytes above, whole megabytes from a million kilobytes on.
void ShowSize(const ListEntry& entry, uint8_t row)
{
    if (IsDrive(entry)) return;
    char text[24];
    if (IsDirectory(entry)) std::snprintf(text, sizeof text, " [DIRECTORY]");
    else if (entry.size > MegabyteAbove) std::snprintf(text, sizeof text, " %05uMB", entry.size / (1024 * 1024));
    else if (entry.size > KilobyteAbove) std::snprintf(text, sizeof text, " %05ukB", entry.size / 1024);
    else std::snprintf(text, sizeof text, " %05u", entry.size);
    teletype(text, 33, row, TextColour);
}

}  // namespace

void DrawFileDialog(FileMode mode)
{
    GraphLoesch(ClearAll);
    DrawOptions(mode);
    DrawFrame();
    DrawButtons(mode);
}

void ClearListArea()
{
    constexpr uint16_t Left = 155, Top = 13, Right = 628, Bottom = 230;
    Box(Left, Top, Right, Bottom, AllPlanes);
}

void ShowListing(const Listing& listing, int first)
{
    ClearListArea();
    // At most 13 entries from first on; with first = 13 and 20 entries, entries 13 to 19 go to
    // rows 1 to 7 and rows 8 to 13 stay blank. A negative first leaves rows at the top empty.
    const int end = std::min(listing.count, first + VisibleEntries);
    for (int i = std::max(first, 0); i < end; ++i) {
        const ListEntry& entry = listing.entries[i];
        const auto row = static_cast<uint8_t>(1 + i - first);
        teletype(entry.name, ListNameColumn, row, TextColour);
        ShowSize(entry, row);
        // Only files get a description; the size column already marks directories, and drives show
        // nothing there.
        if (!IsDrive(entry) && !IsDirectory(entry)) teletype(entry.description, ListDescriptionColumn, row, TextColour);
    }
}

void ToggleOptionHighlights()
{
    // Because of exclusive-or, the highlights must be toggled off before Filter or SaveHeader
    // changes and on again after it. Toggling after the change looks up the new rows and leaves
    // the old marks standing.
    const FilterOption& filter = OptionOf(ES.Fileliste.Filter);
    telecurs(FilterHighlightColumn, filter.row, HighlightChar, HighlightColour, filter.highlightCells);
    // From column 10, five cells cover "yes" (columns 11 to 13) with a blank on each side, and
    // four cover "no" (columns 11 and 12).
    if (ES.SaveHeader) telecurs(HeaderHighlightColumn, HeaderYesRow, HighlightChar, HighlightColour, 5);
    else telecurs(HeaderHighlightColumn, HeaderNoRow, HighlightChar, HighlightColour, 4);
}
