// What the file browser draws: its frame, options and buttons, the list of
// up to 13 entries, and the highlights of the current filter and header
// choice. Text cells are 8 x 16 pixels; every text is drawn in colour 15.
#pragma once

#include <cstdint>

#include "files/dir_listing.h"
#include "files/file_dialog.h"

constexpr int VisibleEntries = 13;  // text rows 1 to 13
constexpr uint8_t ListNameColumn = 21;
constexpr uint8_t ListDescriptionColumn = 42;

// Clears the upper 256 pixel lines and draws the dialog.
void DrawFileDialog(FileMode mode);
// Clears the list area and shows the entries from `first` on.
void ShowListing(const Listing& listing, int first);
// Clears the list area.
void ClearListArea();
// Draws the highlights of the filter and of SaveHeader; the same call again
// removes them (exclusive-or).
void ToggleOptionHighlights();
