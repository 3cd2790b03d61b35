#include "ui/help.h"

#include "platform/keys.h"
#include "platform/translate.h"
#include "state/edit_state.h"
#include "ui/mouse.h"
#include "ui/panel.h"
#include "ui/pcx.h"
#include "ui/release_wait.h"
#include "ui/text.h"
#include "ui/vga_draw.h"
#include "ui/view.h"
#include "ui/widgets.h"

namespace {

constexpr uint8_t TextColumn = 2;
constexpr uint8_t FirstRow = 1;
constexpr uint8_t FirstRowColour = 14;
constexpr uint8_t TextColour = 15;

// Rows 1 and 3 to 11 of the text, translated as they are drawn; the others
// stay empty.
constexpr struct {
    uint8_t row;
    const char* text;
} HelpLines[] = {
    {1, TR_NOOP("SONDAX V2.0 - Hilfe")},
    {3, TR_NOOP("Zum abspielen des gesamten Editbereiches den Play-Button")},
    {4, TR_NOOP("mit der rechten Maustaste druecken; zum abspielen des markierten")},
    {5, TR_NOOP("Bereiches den Play-Button mit der linken Maustaste druecken.")},
    {6, TR_NOOP("Fuer das Aufnehmen gilt das gleiche, nur dass man auf das")},
    {7, TR_NOOP("Record-Button tippen muss.")},
    {8, TR_NOOP("Bei der Auswahl 'All  Area  View' kann man bestimmen, ob sich")},
    {9, TR_NOOP("die gewaehlte Funktion (bzw. das Laden/Speichern) auf den gesamten")},
    {10, TR_NOOP("Edit-Speicher ('All'), den angewaehlten roten Bereich ('Area') oder")},
    {11, TR_NOOP("den gerade sichtbaren Bereich ('View') beziehen soll.")},
};

// The box's fill ORs its colour 3 into every pixel, which keeps white text
// white but would turn the yellow first row white as well: that row goes
// over the painted box instead, XORed with 14 XOR 3, so that its glyph
// pixels become 14 and the box colour around them stays.
static_assert(HelpLines[0].row == FirstRow);

void DrawHelp()
{
    constexpr uint8_t BoxColour = 3, XorWrite = 0x80;
    mouse_(0);
    GraphLoesch(0);
    for (const auto& line : HelpLines) {
        if (line.row != FirstRow) teletype(TR(line.text), TextColumn, line.row, TextColour);
    }
    MBOX(0, 0, 638, 264, BoxColour, 5);
    teletype(TR(HelpLines[0].text), TextColumn, FirstRow, XorWrite | (FirstRowColour ^ BoxColour));
    mouse_(1);
}

void DropWaitingKey()
{
    if (KeyWaiting()) ReadKey();
}

// Until a button goes down or a key is typed; the key is taken. The button
// that opened the screen from the panel is let go first, so that the same
// press does not close it at once.
void WaitToClose()
{
    WaitForRelease();
    uint16_t x, y, buttons;
    for (;;) {
        if (mouse_now(x, y, buttons) != 0) return;
        if (KeyWaiting()) {
            ReadKey();
            return;
        }
    }
}

void RestoreScreen()
{
    xload(0);
    RedrawView(Panel::Redraw);
    PARAdisp();
    SetTon(ES.Ton == 1 ? 1 : 2);
    SetEinheit(ES.Sek == 1 ? 1 : 2);
    SetRepeat(ES.Repeat == 1 ? 1 : 2);
}

}  // namespace

void Hilfe()
{
    DrawHelp();
    WaitToClose();
    RestoreScreen();
    DropWaitingKey();
    // The closing press must not reach the panel under the pointer.
    WaitForRelease();
    mouse_(1);
}
