/*
 * Runs one effect command through its dialogs, the fits check, the undo record, the effect on the
 * edit buffer, and the closing redraw. Undo is recorded before apply changes any byte.
 */
#include "effects/effect_command.h"

#include "edit/undo.h"
#include "state/edit_state.h"
#include "ui/dialogs/dialogs.h"
#include "ui/panel.h"
#include "ui/view.h"

namespace {

effect::Sound EditSound() { return {ES.VOCp, ES.VOClength, ES.VOClast, ES.Stereo != 0}; }

WrittenRange WorkRange(const effect::Sound&, uint32_t start, uint32_t end)
{
    // An end below start yields the empty range [start, start).
    return {start, end < start ? start : end};
}

}  // namespace

void RunEffectCommand(const EffectSteps& steps, uint32_t start, uint32_t end)
{
    if (!AskAreaBox(start, end, steps.title)) return;
    if (steps.askSettings && !steps.askSettings()) return;
    effect::Sound sound = EditSound();
    if (!steps.fits || steps.fits(sound, start, end)) {
        printwork();
        const WrittenRange written = (steps.writes ? steps.writes : WorkRange)(sound, start, end);
        if (steps.undoneByRepeating) {
            // The sound as the effect finds it, as it is again after the effect.
            RepeatEditChange(written.start, written.end, [sound, apply = steps.apply, start, end](uint8_t* edit) {
                effect::Sound again = sound;
                again.bytes = edit;
                apply(again, start, end);
            });
        } else {
            SaveEditBytes(written.start, written.end);
        }
        steps.apply(sound, start, end);
        // The effect may have grown the sound, so the new length goes back to the edit state.
        ES.VOClast = sound.used;
    }
    // The view is redrawn even when the fits check refused the range.
    RedrawView(Panel::Redraw);
}
