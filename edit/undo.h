// Undo and redo of the commands that change the sound. The main loop marks
// where each command begins and ends; a command calls SaveEditBytes or
// SaveClipBytes just before it writes, naming the bytes it may change (for
// a command that moves the rest of the sound: from its range's start to the
// end of the sound before and after it). Those calls together make one step.
#pragma once

#include <cstdint>
#include <functional>

// "SONDAXUN.$$$" in the working folder: undo steps beyond the memory limit.
// A journal left behind by a run that did not end is removed at start.
extern const char* const UndoJournalName;

// Undo with a budget of `budget` bytes (0: off), as UndoSize= sets it;
// removes a stale journal.
void StartUndo(uint64_t budget);
// Drops every step and removes the journal.
void StopUndo();

// Before and after every command of a key or a click.
void UndoBeginCommand();
void UndoEndCommand();

// The running command is about to change [start, end) of the edit buffer
// (kept within its capacity), or [0, n) of the clip buffer. The sound then
// counts as changed (Changed), as it does after Ctrl+Z and Ctrl+Y.
void SaveEditBytes(uint32_t start, uint64_t end);
void SaveClipBytes(uint32_t n);
// The running command is about to change [start, end) of the edit buffer by
// a change that is its own inverse: undo and redo call again(edit buffer's
// first byte) to make it once more instead of keeping the bytes.
void RepeatEditChange(uint32_t start, uint64_t end, std::function<void(uint8_t* edit)> again);

// Ctrl+Z and Ctrl+Y: put the sound back or forward one step and redraw the
// view and the panel. With nothing to undo or redo nothing happens; when the
// step before was too large to keep, Ctrl+Z says so in a status box.
void UndoCommand();
void RedoCommand();

// Steps that Ctrl+Z and Ctrl+Y can take now.
uint64_t UndoStepCount();
uint64_t RedoStepCount();
