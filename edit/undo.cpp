#include "edit/undo.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "edit/undo_store.h"
#include "platform/pc.h"
#include "state/edit_state.h"
#include "ui/mouse.h"
#include "ui/panel.h"
#include "ui/view.h"

const char* const UndoJournalName = "SONDAXUN.$$$";

namespace {

// Steps up to this size stay in memory (and never more than the edit
// buffer's size); older ones move to the journal.
constexpr uint64_t UndoMemoryLimitBytes = uint64_t{256} << 20;

std::unique_ptr<UndoStore> store;
UndoCounters beforeCommand;  // the counters as the running command found them

static_assert(sizeof(UndoName) == sizeof ES.FileName && sizeof(UndoName) == sizeof ES.LastFile);

UndoName NameOf(const char (&text)[sizeof(UndoName)])
{
    UndoName name;
    std::copy(std::begin(text), std::end(text), name.begin());
    return name;
}

void SetName(char (&text)[sizeof(UndoName)], const UndoName& name) { std::copy(name.begin(), name.end(), text); }

UndoCounters CurrentCounters()
{
    return {ES.VOClast, ES.BUFletzte, ES.PlaySpeed, ES.Stereo, NameOf(ES.FileName), NameOf(ES.LastFile)};
}

void SetCounters(const UndoCounters& c)
{
    ES.VOClast = c.VOClast;
    ES.BUFletzte = c.BUFletzte;
    ES.PlaySpeed = c.PlaySpeed;
    ES.Stereo = c.Stereo;
    SetName(ES.FileName, c.FileName);
    SetName(ES.LastFile, c.LastFile);
}

std::FILE* OpenJournal() { return platform::pc().dos_open(UndoJournalName, "w+b"); }

// Steps belong to the edit state that StartUndo set up: one put back to its
// start (UndoSize 0) neither takes nor restores any.
bool Active() { return store && ES.UndoSize > 0; }

// The running command's step, begun at its first change; nullptr with undo off.
UndoStore* CommandStep()
{
    if (!Active()) return nullptr;
    if (!store->Open()) store->Begin(beforeCommand);
    return store.get();
}

void Save(UndoBuffer buffer, uint32_t at, const uint8_t* bytes, uint32_t n)
{
    if (UndoStore* step = CommandStep()) step->Save(buffer, at, bytes, n);
}

// The step is exchanged with the buffers and counters of the edit state.
void Step(UndoResult (UndoStore::*take)(const UndoTarget&))
{
    if (!Active()) return;
    UndoCounters counters = CurrentCounters();
    const UndoResult result = (store.get()->*take)({ES.VOCp, ES.BUFp, counters});
    if (result == UndoResult::StepTooLarge) {
        printundolost();
        mouse_(1);
    }
    if (result != UndoResult::Done) return;
    SetCounters(counters);
    ES.Changed = 1;  // whether the sound is back at a loaded or saved state is not kept
    RedrawView(Panel::Redraw);
}

}  // namespace

void StartUndo(uint64_t budget)
{
    StopUndo();
    const uint64_t memory = std::min({budget, uint64_t{ES.VOClength}, UndoMemoryLimitBytes});
    store = std::make_unique<UndoStore>(UndoLimits{budget, memory}, OpenJournal);
}

void StopUndo()
{
    store.reset();
    platform::pc().dos_remove(UndoJournalName);
}

void UndoBeginCommand() { beforeCommand = CurrentCounters(); }

void UndoEndCommand()
{
    if (Active()) store->End(CurrentCounters());
}

void SaveEditBytes(uint32_t start, uint64_t end)
{
    ES.Changed = 1;
    end = std::min<uint64_t>(end, ES.VOClength);
    if (start < end) Save(UndoBuffer::Edit, start, ES.VOCp + start, static_cast<uint32_t>(end - start));
    else Save(UndoBuffer::Edit, start, ES.VOCp, 0);
}

void RepeatEditChange(uint32_t start, uint64_t end, std::function<void(uint8_t* edit)> again)
{
    end = std::min<uint64_t>(end, ES.VOClength);
    const uint32_t n = start < end ? static_cast<uint32_t>(end - start) : 0;
    if (UndoStore* step = CommandStep()) step->SaveRepeat(UndoBuffer::Edit, start, n, std::move(again));
}

void SaveClipBytes(uint32_t n) { Save(UndoBuffer::Clip, 0, ES.BUFp, std::min(n, ES.BUFlength)); }

void UndoCommand() { Step(&UndoStore::Undo); }
void RedoCommand() { Step(&UndoStore::Redo); }

uint64_t UndoStepCount() { return Active() ? store->UndoSteps() : 0; }
uint64_t RedoStepCount() { return Active() ? store->RedoSteps() : 0; }
