// Cut, copy, paste, insert and mix: the operations between the marked area
// and the clip buffer.
#include <algorithm>

#include "edit/buffer_ops.h"
#include "edit/state_buffers.h"
#include "edit/undo.h"
#include "edit/work_status.h"
#include "ui/error_line.h"
#include "ui/panel.h"
#include "ui/view.h"

namespace {

// "Fehler: Bereich größer als der Clip-Buffer !!" in code page 437.
constexpr const char* AreaTooLongError = TR_NOOP("Fehler: Bereich gr\x94\xE1"
                                                 "er als der Clip-Buffer !!");

// A removal moves the rest of the sound down over the area.
void SaveRemovedArea() { SaveEditBytes(ES.Auss0, ES.VOClast); }

}  // namespace

bool Ausschneiden(CutMode mode)
{
    SampleBuffer edit = EditBuffer(), clip = ClipBuffer();
    const uint32_t n = AreaLength(ES.Auss0, ES.Auss1, ES.VOClength);
    if (mode != CutMode::Cut && n <= ES.BUFlength) SaveClipBytes(n);
    if (mode != CutMode::Cut && !CopyToClip(edit, ES.Auss0, n, clip)) {
        FileError(AreaTooLongError);
        RedrawView(Panel::Redraw);
        return false;
    }
    printwork();
    if (mode != CutMode::CopyToBuffer) {
        SaveRemovedArea();
        RemoveArea(edit, ES.Auss0, ES.Auss1);
    }
    EndWork(Panel::Redraw);
    return true;
}

void Ersetzen()
{
    printwork();
    SaveEditBytes(ES.Auss0, uint64_t{ES.Auss0} + ES.BUFletzte);
    SampleBuffer edit = EditBuffer();
    PasteClip(edit, ES.Auss0, ClipBuffer());
    EndWork(Panel::Redraw);
}

void Einsetzen(InsertMode mode)
{
    SampleBuffer edit = EditBuffer();
    const SampleBuffer clip = ClipBuffer();
    if (!InsertFits(edit, ES.Auss1, clip)) return;
    printwork();
    // An insert moves the rest of the sound up by the clip's length.
    const uint32_t end = mode == InsertMode::Insert ? std::max(ES.VOClast, ES.Auss0) : ES.Auss0;
    SaveEditBytes(ES.Auss0, uint64_t{end} + ES.BUFletzte);
    if (mode == InsertMode::Insert) InsertClip(edit, ES.Auss0, clip);
    else MixClip(edit, ES.Auss0, clip);
    EndWork(Panel::Redraw);
}
