/*
 * Binds each amplitude command to the effect frame by giving it a title, a value dialog where it
 * has one, and the effect function. The volume dialog is handed ES.AendLaut.Vol, and ChangeVolume
 * reads that field only when the effect runs. The reversal and the sign flip are flagged as their
 * own inverses, so the frame records them by repetition instead of saving the bytes.
 */
#include "effects/amplitude_commands.h"

#include "effects/change_volume.h"
#include "effects/effect_command.h"
#include "effects/fade.h"
#include "effects/maximise.h"
#include "effects/reverse.h"
#include "effects/sign_flip.h"
#include "state/edit_state.h"
#include "ui/dialogs/dialogs.h"
#include "ui/vga_draw.h"

namespace {

// These are the dialog's steps for left and other, and its limits, which match the -300..300 that
// the volume effect accepts.
constexpr int16_t VolStepLeft = 4, VolStepOther = 20, VolMin = -300, VolMax = 300;

bool AskVolume()
{
    // A zero result counts as Cancel, and then the frame stops before touching the buffer.
    return AskRangeBox(ES.AendLaut.Vol, "Volume-delta", VolStepLeft, VolStepOther, VolMin, VolMax) != 0;
}

void ChangeVolume(effect::Sound& sound, uint32_t start, uint32_t end)
{
    effect::ChangeVolume(sound, start, end, ES.AendLaut.Vol);
}

// A range with nothing above the midpoint stays as it is; the waveform area
// is cleared before the redraw all the same.
void Maximise(effect::Sound& sound, uint32_t start, uint32_t end)
{
    if (!effect::Maximise(sound, start, end)) GraphLoesch(0);
}

}  // namespace

void AendLaut(uint32_t start, uint32_t end)
{
    RunEffectCommand({"Change Volume", AskVolume, nullptr, ChangeVolume}, start, end);
}

void Einblenden(uint32_t start, uint32_t end)
{
    RunEffectCommand({"Fade-In", nullptr, nullptr, effect::FadeIn}, start, end);
}

void Ausblenden(uint32_t start, uint32_t end)
{
    RunEffectCommand({"Fade-Out", nullptr, nullptr, effect::FadeOut}, start, end);
}

void MaxLaut(uint32_t start, uint32_t end) { RunEffectCommand({"Max.Volume", nullptr, nullptr, Maximise}, start, end); }

void Rueckw(uint32_t start, uint32_t end)
{
    // Reversing the range twice restores it, so undo and redo run the reversal again.
    RunEffectCommand({"Revers", nullptr, nullptr, effect::Reverse, nullptr, true}, start, end);
}

void PC_Amiga(uint32_t start, uint32_t end)
{
    // Flipping the sign twice restores each byte, so this command is also undone by repeating it.
    RunEffectCommand({"PC <> Amiga", nullptr, nullptr, effect::FlipSign, nullptr, true}, start, end);
}
