// The panel under the waveform: stored-mark slots along the bottom, four
// rows of buttons and the mixer sliders. Bounds are pixels, inclusive.
#include <iterator>

#include "core/commands.h"
#include "core/main_loop.h"
#include "core/menus.h"
#include "core/setup_commands.h"
#include "core/slider_mode.h"
#include "files/file_commands.h"
#include "sound/record.h"
#include "sound/transport.h"
#include "state/edit_state.h"
#include "ui/help.h"
#include "ui/mouse.h"
#include "ui/release_wait.h"
#include "ui/view.h"

namespace {

// Names each panel button; None is what ButtonAt returns for a point outside every region, and
// Press does nothing for it.
enum class Button {
    None,
    Setup,
    Help,
    ScrollLeft,
    ZoomIn,
    ZoomOut,
    ScrollRight,
    Sound,
    Load,
    Effects,
    SpeedUp,
    SpeedDown,
    Tools,
    Monitor,
    Save,
    Play,
    Quit,
    Record,
};

struct Region {
    uint16_t top, bottom, left, right;
    Button button;
};

// The rows run top to bottom at y 259..310, 311..360, 361..405 and 406..450; in the two lower
// rows, x from 290 on lies in no region.
constexpr Region PanelButtons[] = {
    {259, 310, 0, 119, Button::Setup},
    {259, 310, 120, 181, Button::Help},
    {259, 310, 182, 231, Button::ScrollLeft},
    {259, 310, 232, 343, Button::ZoomIn},
    {259, 310, 344, 456, Button::ZoomOut},
    {259, 310, 457, 509, Button::ScrollRight},
    {259, 310, 510, 639, Button::Sound},
    // clang-format off
    {311, 360, 0, 119, Button::Load},      {311, 360, 120, 231, Button::Effects},
    {311, 360, 232, 343, Button::SpeedUp}, {311, 360, 344, 457, Button::SpeedDown},
    {311, 360, 458, 547, Button::Tools},   {311, 360, 548, 639, Button::Monitor},
    {361, 405, 0, 119, Button::Save},      {361, 405, 120, 289, Button::Play},
    {406, 450, 0, 119, Button::Quit},      {406, 450, 120, 289, Button::Record},
    // clang-format on
};

constexpr uint16_t StoredMarksTop = 461;
constexpr uint16_t StoredMarksRight = 455;
constexpr uint16_t WaveformBottom = 258;
constexpr uint16_t SlidersLeft = 451;
constexpr uint16_t SlidersTop = 362;

// Returns the first region that holds the point, so the table order decides any overlap.
Button ButtonAt(uint16_t x, uint16_t y)
{
    for (const Region& r : PanelButtons) {
        if (y >= r.top && y <= r.bottom && x >= r.left && x <= r.right) return r.button;
    }
    return Button::None;
}

// A stored-mark slot: buttons 3 and 4 play its area, SetAuss stores or
// recalls it and waits for the release.
void StoredMark(uint8_t slot, uint16_t buttons)
{
    // The slot bound keeps the index inside ES.Auss; the stored start and end are used as offsets
    // from the start of the sound buffer.
    if ((buttons == 3 || buttons == 4) && slot < std::size(ES.Auss))
        Abspielen(ES.VOCp + ES.Auss[slot][0], ES.VOCp + ES.Auss[slot][1]);
    SetAuss(slot, buttons);
}

// Button state 1 takes the small step, and any other state the large one.
uint32_t RateStep(uint16_t buttons) { return buttons == 1 ? SmallRateStepHz : LargeRateStepHz; }

// Runs a panel button; true for Quit.
bool Press(Button button, uint16_t buttons)
{
    switch (button) {
    case Button::None: break;
    case Button::Setup: SetUpMenue(); break;
    case Button::Help: Hilfe(); break;
    case Button::ScrollLeft: ScrollLeft(); break;
    case Button::ZoomIn: ZoomIn(); break;
    case Button::ZoomOut:
        // States 2 to 4 show the whole sound; any other state does nothing.
        if (buttons == 1) ZoomOut();
        else if (buttons >= 2 && buttons <= 4) FullView(ES.VOClength);
        break;
    case Button::ScrollRight: ScrollRight(); break;
    case Button::Sound: SoundConfig(); break;
    case Button::Load: Laden(); break;
    case Button::Effects: Effects(); break;
    case Button::SpeedUp: RaisePlaySpeed(RateStep(buttons), ButtonMaxPlaySpeedHz); break;
    case Button::SpeedDown: LowerPlaySpeed(RateStep(buttons)); break;
    case Button::Tools: Tools(); break;
    case Button::Monitor: Oszi(0); break;
    case Button::Save: Speichern(); break;
    case Button::Play:
        if (buttons == 1) PlayArea();
        else if (buttons == 2) PlayAll();
        break;
    case Button::Quit: return true;
    case Button::Record:
        // State 1 records over the marked area, and any other state from the mark start to the end
        // of the sound.
        if (buttons == 1) Digital(ES.Auss0, ES.Auss1);
        else Digital(ES.Auss0, ES.VOClength);
        break;
    }
    return false;
}

}  // namespace

// Handles one press at (x, y) with button state buttons; returns true only when Quit was pressed.
bool RunRegion(uint16_t x, uint16_t y, uint16_t buttons)
{
    // Slots are 38 pixels wide from x = 12: x = 100 gives (100 - 12) / 38 = 2 and x = 455 gives
    // 11. For x below 12 the result is 0, because the division truncates toward zero.
    if (y >= StoredMarksTop && x <= StoredMarksRight) StoredMark(static_cast<uint8_t>((x - 12) / 38), buttons);
    // Presses over the waveform go to AendAusschnitt and skip the button table, the sliders and
    // the release wait.
    if (y <= WaveformBottom) {
        AendAusschnitt(x, y, buttons);
        mouse_(1);
        return false;
    }
    // Any press below the waveform reaches the button table and the slider check.
    const bool quit = Press(ButtonAt(x, y), buttons);
    if (x >= SlidersLeft && y >= SlidersTop) SliderMode(buttons);
    // The quit result is held until after this wait, so Quit also returns only once the buttons
    // are up.
    WaitForRelease();
    mouse_(1);
    return quit;
}
