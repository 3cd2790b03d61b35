// The Effects and Tools pop-up menus: their rows are the command table's.
#include "core/menus.h"

#include <string>

#include "core/command_table.h"
#include "platform/keys.h"
#include "state/edit_state.h"
#include "ui/dialogs/dialog_frame.h"
#include "ui/map_mask.h"
#include "ui/mouse.h"
#include "ui/text.h"
#include "ui/vga_draw.h"
#include "ui/view.h"
#include "ui/widgets.h"

namespace {

struct MenuFrame {
    Menu menu;
    uint16_t x1, y1, x2, y2;  // the rectangle
    Zone pointer;             // where the pointer is kept while it is open
};

constexpr MenuFrame EffectsFrame{Menu::Effects, 95, 0, 260, 250, {100, 5, 255, 240}};
constexpr MenuFrame ToolsFrame{Menu::Tools, 95, 0, 280, 245, {100, 5, 275, 240}};

constexpr uint8_t LabelColumn = 14;
constexpr uint8_t LabelColour = 15, UnavailableColour = 7;
constexpr uint8_t BoxColour = 3, BoxBevel = 5;
constexpr uint16_t CellHeight = 16;
constexpr uint16_t RightButtonAlone = 2;

// A label in white, or bracketed in grey where the command does not work
// in the current mode.
void DrawLabel(const Command& c)
{
    if (Available(c)) teletype(c.label, LabelColumn, c.row, LabelColour);
    else teletype(("[" + std::string(c.label) + "]").c_str(), LabelColumn, c.row, UnavailableColour);
}

// The labels go under the bevelled box, which keeps their ink.
void Draw(const MenuFrame& f)
{
    mouse_(0);
    Box(f.x1, f.y1, f.x2, f.y2, AllPlanes);
    for (const Command& c : CommandTable())
        if (c.menu == f.menu) DrawLabel(c);
    MBOX(f.x1, f.y1, f.x2, f.y2, BoxColour, BoxBevel);
    set_mouse_coor(f.pointer.x1, f.pointer.y1, f.pointer.x2, f.pointer.y2);
    mouse_(1);
}

// The command of a text row that can run now; nullptr for a row without one.
const Command* RowCommand(Menu menu, uint16_t row)
{
    for (const Command& c : CommandTable())
        if (c.menu == menu && c.row == row) return Available(c) && c.run ? &c : nullptr;
    return nullptr;
}

// A press does not wait for the release first: the press on the panel
// button that opened the menu is held at its bottom edge, where no row is.
void Run(const MenuFrame& f)
{
    Draw(f);
    for (;;) {
        uint16_t x, y, buttons;
        while (mouse_now(x, y, buttons) == 0 && !KeyWaiting()) {
        }
        const bool closing = KeyWaiting() ? ReadKey() == keycode::Esc : buttons == RightButtonAlone;
        if (closing) {
            RedrawView(Panel::Redraw);
            ReleasePointer();
            return;
        }
        if (const Command* c = RowCommand(f.menu, y / CellHeight)) {
            c->run(ES.Auss0, ES.Auss1);  // the command redraws when it ends
            ReleasePointer();
            mouse_(1);
            return;
        }
    }
}

}  // namespace

void Effects() { Run(EffectsFrame); }

void Tools() { Run(ToolsFrame); }
