// The editing commands of the keys and the two menus. A row whose function is
// nullptr is shown and does nothing.
#include "core/command_table.h"

#include "edit/buffer_ops.h"
#include "effects/amplitude_commands.h"
#include "effects/delay_commands.h"
#include "effects/filter_commands.h"
#include "effects/speed_commands.h"
#include "files/file_commands.h"
#include "platform/keys.h"
#include "sound/transport.h"
#include "state/edit_state.h"
#include "ui/help.h"

namespace {

using namespace keycode;

// Adapters that give the argument-less actions the CommandFn signature so they can stand in the
// table; the range they are handed is dropped.
void PlayClip(uint32_t, uint32_t) { PlayBuffer(); }
void Help(uint32_t, uint32_t) { Hilfe(); }
void Save(uint32_t, uint32_t) { Speichern(); }
void Load(uint32_t, uint32_t) { Laden(); }

// The buffer operations work on the marked area themselves.
void Cut(uint32_t, uint32_t) { Ausschneiden(CutMode::Cut); }
// The three cut rows differ only in the CutMode handed to Ausschneiden, and the two insert rows
// only in the InsertMode handed to Einsetzen.
void CutToBuffer(uint32_t, uint32_t) { Ausschneiden(CutMode::CutToBuffer); }
void CopyToBuffer(uint32_t, uint32_t) { Ausschneiden(CutMode::CopyToBuffer); }
void Paste(uint32_t, uint32_t) { Ersetzen(); }
void Insert(uint32_t, uint32_t) { Einsetzen(InsertMode::Insert); }
void Mix(uint32_t, uint32_t) { Einsetzen(InsertMode::Mix); }
// Like the other buffer operations these take no range, so the key that reaches them only decides
// whether they run at all.
void Swap(uint32_t, uint32_t) { SwapArea(); }
void SwapStereo(uint32_t, uint32_t) { SwapChannels(); }
void Move(uint32_t, uint32_t) { MoveArea(); }

// RunCommandKey scans this table from the top, checking each row's area keys before its all keys,
// and the first row that lists a key wins; so a key must appear in one row only. Key slots left
// out are zero, which Listed skips. The menus find a row by its menu and row number, and the first
// match hides any later row with the same pair. Change Volume takes either of two keys per scope,
// both running AendLaut. Speed Up and Slow Down are MonoOnly, so in stereo their F12 and F11 keys
// do nothing. Flanging has a row but no keys and no function.
constexpr Command Commands[] = {
    // label                menu           row channels           area keys         all keys            run
    // clang-format off
    {"Fade In",             Menu::Effects,  1, Channels::Any,      {'e'},            {'E'},              Einblenden},
    {"Fade Out",            Menu::Effects,  2, Channels::Any,      {'a'},            {'A'},              Ausblenden},
    {"Echo",                Menu::Effects,  3, Channels::Any,      {'1'},            {'!'},              Echo},
    {"Hall",                Menu::Effects,  4, Channels::Any,      {'2'},            {'"'},              Hall},
    {"Robotize",            Menu::Effects,  5, Channels::Any,      {},               {},                 Robot},
    {"Change Volume",       Menu::Effects,  6, Channels::Any,      {'4', '5'},       {'$', '%'},         AendLaut},
    {"Speed Up",            Menu::Effects,  7, Channels::MonoOnly, {F12},            {ShiftF12},         fast},
    {"Slow Down",           Menu::Effects,  8, Channels::MonoOnly, {F11},            {ShiftF11},         slow},
    {"Flanging",            Menu::Effects,  9, Channels::Any,      {},               {},                 nullptr},
    {"High-Band Filter",    Menu::Effects, 10, Channels::Any,      {'h'},            {'H'},              Hochpass},
    {"Low-Band Filter",     Menu::Effects, 11, Channels::Any,      {'t'},            {'T'},              Tiefpass},
    {"Enhance High",        Menu::Effects, 12, Channels::Any,      {'u'},            {'U'},              EnhHigh},
    {"Revers",              Menu::Effects, 13, Channels::Any,      {'r'},            {'R'},              Rueckw},
    {"Max.Volume",          Menu::Effects, 14, Channels::Any,      {'m'},            {'M'},              MaxLaut},

    {"Cut",                 Menu::Tools,    1, Channels::Any,      {F6},             {},                 Cut},
    {"Cut to Buffer",       Menu::Tools,    2, Channels::Any,      {ShiftF6},        {},                 CutToBuffer},
    {"Copy to Buffer",      Menu::Tools,    3, Channels::Any,      {},               {},                 CopyToBuffer},
    {"Paste from Buffer",   Menu::Tools,    4, Channels::Any,      {F8},             {ShiftF8},          Paste},
    {"Insert from Buffer",  Menu::Tools,    5, Channels::Any,      {F7},             {},                 Insert},
    {"Mix Buffer to Area",  Menu::Tools,    6, Channels::Any,      {ShiftF7},        {},                 Mix},
    {"Swap Area",           Menu::Tools,    7, Channels::Any,      {},               {},                 Swap},
    {"Swap Channels",       Menu::Tools,    8, Channels::StereoOnly, {},             {},                 SwapStereo},
    {"Move Area",           Menu::Tools,    9, Channels::Any,      {},               {},                 Move},
    {"Play Buffer",         Menu::Tools,   10, Channels::Any,      {Backspace},      {},                 PlayClip},
    {"PC <> Amiga",         Menu::Tools,   11, Channels::Any,      {'c'},            {'C'},              PC_Amiga},
    {"Trim Silence",        Menu::Tools,   12, Channels::Any,      {'z'},            {'Z'},              Rauschfilter},
    {"Erase",               Menu::Tools,   13, Channels::Any,      {'l'},            {'L'},              Loeschen},

    {"Help",                Menu::None,     0, Channels::Any,      {F1},             {},                 Help},
    {"Save",                Menu::None,     0, Channels::Any,      {F9},             {ShiftF9},          Save},
    {"Load",                Menu::None,     0, Channels::Any,      {F10},            {ShiftF10},         Load},
    // clang-format on
};

}  // namespace

// The span covers the whole static array, so it stays valid for the life of the program.
std::span<const Command> CommandTable() { return Commands; }

// Only the two mode-bound kinds look at ES.Stereo, and any nonzero value counts as stereo; every
// Any row is always available.
bool Available(const Command& c)
{
    switch (c.channels) {
    case Channels::MonoOnly: return ES.Stereo == 0;
    case Channels::StereoOnly: return ES.Stereo != 0;
    default: return true;
    }
}
