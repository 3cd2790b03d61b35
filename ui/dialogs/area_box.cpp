// The scope dialog: All, Area or View, remembered in Uses between calls.
#include "state/edit_state.h"
#include "state/range.h"
#include "ui/dialogs/dialog_frame.h"
#include "ui/dialogs/dialogs.h"
#include "ui/mouse.h"
#include "ui/text.h"

namespace {

constexpr uint16_t Top = 70;
constexpr uint8_t AllRow = 6, AreaRow = 7, ViewRow = 8;
constexpr uint16_t ChoiceRight = 343;  // choices lie in text columns up to 42
constexpr uint16_t CellHeight = 16;

// Seven full blocks XORed in colour 12 over the choice: a second call removes them.
void ToggleHighlight(uint8_t row)
{
    constexpr uint8_t FullBlock = 0xDB, XorColour12 = 0x8C, Width = 7, Column = 37;
    telecurs(Column, row, FullBlock, XorColour12, Width);
}

uint8_t RowOf(uint8_t uses)
{
    switch (static_cast<Scope>(uses)) {
    case Scope::All: return AllRow;
    case Scope::View: return ViewRow;
    default: return AreaRow;
    }
}

// Hides the pointer only while it draws: a caller that has hidden it
// already (the file browser) keeps its count, so that the wait for the
// user's choice shows it.
void Draw(const char* title)
{
    mouse_(0);
    ClearDialog(Top);
    DrawTitle(title, 5);
    teletype("All", TitleColumn, AllRow, DialogTextColour);
    teletype("Area", TitleColumn, AreaRow, DialogTextColour);
    teletype("View", TitleColumn, ViewRow, DialogTextColour);
    PaintDialog(Top);
    DrawDialogButtons();
    mouse_(1);
}

// The choice a row stands for; false outside the three rows.
bool ChoiceAt(uint16_t y, Scope& choice)
{
    switch (y / CellHeight) {
    case AllRow: choice = Scope::All; return true;
    case AreaRow: choice = Scope::Area; return true;
    case ViewRow: choice = Scope::View; return true;
    default: return false;
    }
}

bool Cancelled(const DialogEvent& e)
{
    constexpr uint16_t RightButtonAlone = 2;
    return e.esc || e.buttons == RightButtonAlone || CancelZone.contains(e.x, e.y);
}

}  // namespace

int AskAreaBox(uint32_t& start, uint32_t& end, const char* title)
{
    Draw(title);
    ConfineToDialog();
    for (;;) {
        ToggleHighlight(RowOf(ES.Uses));
        const DialogEvent e = WaitForAction();
        ToggleHighlight(RowOf(ES.Uses));
        if (Cancelled(e)) {
            CloseCancelled();
            return 0;
        }
        if (e.x > ChoiceRight) continue;
        Scope choice;
        if (ChoiceAt(e.y, choice)) {
            ES.Uses = static_cast<uint8_t>(choice);
        } else if (OkZone.contains(e.x, e.y)) {
            start = range(ES.Uses, RangeEnd::Start);
            end = range(ES.Uses, RangeEnd::End);
            ReleasePointer();  // the pointer stays hidden until the command's redraw
            return 1;
        }
    }
}
