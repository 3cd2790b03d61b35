// The file browser's event loop: every pass shows the list and waits for a
// click or a key; a key other than Esc counts as a click with no button at
// the pointer. One click is tested against the list, the scroll buttons,
// New, Cancel and the options, in this order; more than one may apply.
#include "files/file_dialog.h"

#include <cstdio>
#include <string>

#include "files/current_dir.h"
#include "files/file_dialog_screen.h"
#include "files/file_filter.h"
#include "files/new_name.h"
#include "platform/keys.h"
#include "state/edit_state.h"
#include "state/range.h"
#include "ui/dialogs/dialogs.h"
#include "ui/mouse.h"
#include "ui/release_wait.h"
#include "ui/text.h"

namespace {

enum class Outcome { Continue, Chosen, Cancelled };

struct Dialog {
    FileMode mode = FileMode::Load;
    char* name = nullptr;  // FullNameBytes: the chosen full name
    Listing listing;
    int first = 0;  // first visible entry
    bool reread = true;
};

struct Event {
    uint16_t x = 0, y = 0, buttons = 0;
    bool escape = false;
};

constexpr uint8_t TextColour = 15;
constexpr uint16_t RightButtonOnly = 2;
constexpr uint16_t CellHeight = 16;

// Where a click counts, in pixels, bounds inclusive. The zones lie a pixel
// or so inside the drawn buttons.
struct Zone {
    uint16_t x1, y1, x2, y2;
    bool contains(const Event& e) const { return e.x >= x1 && e.x <= x2 && e.y >= y1 && e.y <= y2; }
};
constexpr Zone ListZone{161, 17, 639, 479};   // entries on text rows 1 to 13 only
constexpr Zone ScrollZone{124, 0, 155, 479};  // both buttons; the row decides which
constexpr uint16_t DownButtonTop = 104;
constexpr uint16_t UpButtonTop = 41, UpButtonBottom = 89;
constexpr Zone NewZone{19, 201, 56, 229};
constexpr Zone CancelZone{69, 201, 143, 229};
constexpr Zone OptionsZone{0, 0, 129, 479};  // the filter and header rows
constexpr uint8_t HeaderYesRow = 7, HeaderNoRow = 8;
// The New fields: labels on row 2, input on row 3.
constexpr uint8_t NewNameColumn = 21, NewDescriptionColumn = 41;
constexpr uint8_t NewLabelRow = 2, NewInputRow = 3;

// Shows the pointer and the highlights, waits for all buttons to be
// released and then for a press or a key.
Event WaitForEvent()
{
    ToggleOptionHighlights();
    mouse_(1);
    WaitForRelease();
    Event event;
    while (mouse_now(event.x, event.y, event.buttons) == 0 && !KeyWaiting()) {
    }
    mouse_(0);
    ToggleOptionHighlights();
    if (KeyWaiting()) {
        event.escape = ReadKey() == keycode::Esc;
        event.buttons = 0;
    }
    return event;
}

void SetName(Dialog& d, const std::string& full) { std::snprintf(d.name, FullNameBytes, "%s", full.c_str()); }

int AskRange(const char* verb, const char* file)
{
    const std::string title = std::string(verb) + file;
    return AskAreaBox(ES.Ferste, ES.Fletzte, title.c_str());
}

Outcome LoadEntry(Dialog& d, const ListEntry& entry)
{
    ES.Uses = static_cast<uint8_t>(Scope::All);
    if (!AskRange("Load ", entry.name)) return Outcome::Cancelled;
    std::snprintf(ES.FileName, sizeof ES.FileName, "%s", entry.name);
    SetName(d, CurrentDirectory() + entry.name);
    ES.Uses = static_cast<uint8_t>(Scope::Area);
    return Outcome::Chosen;
}

// Saving over a listed file: its description is edited in place first.
Outcome SaveEntry(Dialog& d, const ListEntry& entry, uint8_t row)
{
    ES.Uses = static_cast<uint8_t>(Scope::All);
    SetName(d, CurrentDirectory() + entry.name);
    std::snprintf(ES.FileName, sizeof ES.FileName, "%s", entry.name);
    char description[DescriptionChars + 1];
    std::snprintf(description, sizeof description, "%s", entry.description);
    if (Input(ListDescriptionColumn, row, description, DescriptionChars) != 1) return Outcome::Cancelled;
    WriteDescription(d.name, description);
    return AskRange("Save ", entry.name) ? Outcome::Chosen : Outcome::Cancelled;
}

Outcome ClickEntry(Dialog& d, int index, uint8_t row)
{
    const ListEntry& entry = d.listing.entries[index];
    if (IsDrive(entry)) {
        ChooseDrive(entry.name[2]);
        d.first = 0;
        return Outcome::Continue;
    }
    if (IsDirectory(entry)) {
        if (std::string(entry.name) == "..") LeaveDirectory();
        else EnterDirectory(entry.name);
        return Outcome::Continue;
    }
    return d.mode == FileMode::Load ? LoadEntry(d, entry) : SaveEntry(d, entry, row);
}

// A new file in the current directory: its name, then its description.
Outcome NewFile(Dialog& d)
{
    ClearListArea();
    teletype("Filename:", NewNameColumn, NewLabelRow, TextColour);
    char typed[NewNameChars + 1];
    std::snprintf(typed, sizeof typed, "%*s", NewNameChars, "");
    if (Input(NewNameColumn, NewInputRow, typed, NewNameChars) != 1) return Outcome::Continue;
    teletype("Description:", NewDescriptionColumn, NewLabelRow, TextColour);
    std::string file;
    if (!CleanNewName(typed, file)) return Outcome::Continue;
    char description[DescriptionChars + 1];
    std::snprintf(description, sizeof description, "%*s", DescriptionChars, "");
    if (Input(NewDescriptionColumn, NewInputRow, description, DescriptionChars) != 1) return Outcome::Continue;
    SetName(d, CurrentDirectory() + file);
    WriteDescription(d.name, description);
    return AskRange("Save ", file.c_str()) ? Outcome::Chosen : Outcome::Cancelled;
}

// The down button: 13 entries on, or with the right button the last 13; the
// up button: 13 entries back, or with the right button the top.
void Scroll(Dialog& d, uint16_t y, uint16_t buttons)
{
    const int last = d.listing.count;
    if (y >= DownButtonTop) d.first = buttons == RightButtonOnly ? last - VisibleEntries : d.first + VisibleEntries;
    if (y >= UpButtonTop && y <= UpButtonBottom) d.first = buttons == RightButtonOnly ? 0 : d.first - VisibleEntries;
    if (d.first < 0) d.first = 0;
    if (d.first >= last) d.first = last - 1;
    d.reread = false;
}

// The filter rows 1 to 5 and the header rows (yes, no). A choice re-reads
// the directory, also after a scroll button in the same click.
void ChooseOption(Dialog& d, uint8_t row)
{
    for (const FilterOption& option : FilterOptions) {
        if (option.row != row) continue;
        ES.Fileliste.Filter = static_cast<uint8_t>(option.filter);
        d.reread = true;
    }
    if (row == HeaderYesRow || row == HeaderNoRow) {
        ES.SaveHeader = row == HeaderYesRow ? 1 : 0;
        d.reread = true;
    }
}

Outcome HandleClick(Dialog& d, const Event& e)
{
    d.reread = true;
    const auto row = static_cast<uint8_t>(e.y / CellHeight);
    if (ListZone.contains(e) && row <= VisibleEntries) {
        const int index = d.first + row - 1;
        if (index < d.listing.count) {
            const Outcome outcome = ClickEntry(d, index, row);
            if (outcome != Outcome::Continue) return outcome;
        }
    }
    if (ScrollZone.contains(e)) Scroll(d, e.y, e.buttons);
    if (d.mode == FileMode::Save && NewZone.contains(e)) {
        const Outcome outcome = NewFile(d);
        if (outcome != Outcome::Continue) return outcome;
    }
    if (CancelZone.contains(e)) return Outcome::Cancelled;
    if (OptionsZone.contains(e)) ChooseOption(d, row);
    return Outcome::Continue;
}

}  // namespace

int Fileliste(char* name, FileMode mode)
{
    Dialog d;
    d.mode = mode;
    d.name = name;
    DrawFileDialog(mode);
    for (;;) {
        if (d.reread) ReadListing(CurrentDirectory(), OptionOf(ES.Fileliste.Filter).mask, d.listing);
        ShowListing(d.listing, d.first);
        const Event event = WaitForEvent();
        if (event.escape) return -1;
        const Outcome outcome = HandleClick(d, event);
        if (outcome == Outcome::Chosen) return 1;
        if (outcome == Outcome::Cancelled) return -1;
    }
}
