// The undo steps of the editor. A step keeps, before a command changes them,
// the bytes of the edit and clip buffers the command is about to write
// (one or more runs of bytes) and the counters it changed. Undo and redo are
// the same exchange: the kept bytes and counters trade places with the
// current ones, so undoing keeps the bytes redo needs without a second copy,
// and redo keeps those undo needs again.
//
// A change that is its own inverse (a reversal, a sign flip, a channel swap)
// keeps no bytes: undo and redo make it again. It counts against the budget
// as the bytes it changes all the same, so that the same steps are kept as
// if it had kept them.
//
// All steps together keep at most `budget` bytes; the oldest go first. The
// newest steps lie in memory (up to `memory` bytes), older ones are moved to
// a journal file. A step larger than the whole budget is not kept; older
// steps cannot be undone past it, so they go too, and the next undo that
// finds nothing says so once.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "edit/undo_ring.h"

// A file name of the edit state, zero-filled.
using UndoName = std::array<char, 13>;

// The counters a command may change besides bytes, and the file names a
// load changes with them.
struct UndoCounters {
    uint32_t VOClast = 0;
    uint32_t BUFletzte = 0;
    uint32_t PlaySpeed = 0;
    uint8_t Stereo = 0;
    UndoName FileName{};
    UndoName LastFile{};
};

enum class UndoBuffer : uint8_t { Edit, Clip };

enum class UndoResult : uint8_t {
    Done,          // bytes and counters are back (or forward again)
    Nothing,       // no step to undo or redo
    StepTooLarge,  // the step before was too large to keep: nothing changed
};

// Where the bytes and counters of a step belong.
struct UndoTarget {
    uint8_t* edit;
    uint8_t* clip;
    UndoCounters& counters;
};

struct UndoLimits {
    uint64_t budget = 0;  // bytes all steps may keep together; 0 switches undo off
    uint64_t memory = 0;  // bytes of them kept in memory; the rest go to the journal
};

class UndoStore {
public:
    using JournalOpener = std::function<std::FILE*()>;

    // openJournal creates the journal file when a step first has to go
    // there; it may give nullptr, and then older steps are dropped instead.
    UndoStore(UndoLimits limits, JournalOpener openJournal);
    ~UndoStore();
    UndoStore(const UndoStore&) = delete;
    UndoStore& operator=(const UndoStore&) = delete;

    bool Enabled() const { return limits_.budget > 0; }

    // A command is about to change bytes: a new step with the counters from
    // before the command. Redo steps are dropped.
    void Begin(const UndoCounters& before);
    bool Open() const { return open_; }
    // Keeps the n bytes at `at` of the buffer, which start at `bytes`,
    // before the command writes them.
    void Save(UndoBuffer buffer, uint32_t at, const uint8_t* bytes, uint32_t n);
    // The command changes the n bytes at `at` by a change that is its own
    // inverse; again(buffer's first byte) makes it once more.
    using Repeat = std::function<void(uint8_t* buffer)>;
    void SaveRepeat(UndoBuffer buffer, uint32_t at, uint32_t n, Repeat again);
    // The command is done: its step keeps the counters it changed.
    void End(const UndoCounters& after);

    UndoResult Undo(const UndoTarget& target);
    UndoResult Redo(const UndoTarget& target);

    size_t UndoSteps() const { return done_; }
    size_t RedoSteps() const { return steps_.size() - done_; }
    uint64_t BytesKept() const { return memory_.Used() + journal_.Used() + repeatBytes_; }
    uint64_t JournalBytes() const { return journal_.Used(); }

private:
    struct Piece {
        UndoBuffer buffer;
        uint32_t at;
        uint32_t n;
        bool inJournal;
        uint64_t position;  // in the memory ring or the journal ring
        Repeat again;       // set for a change undone by making it again: no bytes kept
    };
    struct Changed {
        bool VOClast = false, BUFletzte = false, PlaySpeed = false, Stereo = false, FileName = false, LastFile = false;
    };
    struct Step {
        std::vector<Piece> pieces;
        UndoCounters counters;
        Changed changed;
        uint64_t bytes = 0;
    };

    bool Add(Piece piece, const uint8_t* bytes);
    void DropOldestStep();
    void DropNewestStep();
    void Release(const Piece& piece, bool oldest);
    void DropAll();
    void LoseCurrentStep();
    bool MakeRoom(uint64_t n);
    bool MemoryReady();
    bool Store(Piece& piece, const uint8_t* bytes);
    bool SpillOldestMemoryPiece();
    bool SpillAllMemory();
    bool JournalReady();
    bool WriteJournal(uint64_t position, const uint8_t* bytes, uint64_t n);
    bool Exchange(const Piece& piece, const UndoTarget& target);
    bool ExchangeWithJournal(const Piece& piece, uint8_t* bytes);
    static void ExchangeCounters(Step& step, UndoCounters& counters);

    // Unmaps the memory of the ring.
    struct Unmap {
        uint64_t bytes;
        void operator()(uint8_t* at) const;
    };

    UndoLimits limits_;
    JournalOpener openJournal_;
    std::unique_ptr<uint8_t, Unmap> memoryBytes_;  // mapped at the first step that goes to memory
    UndoRing memory_;
    UndoRing journal_;
    uint64_t repeatBytes_ = 0;  // the bytes the kept repeat pieces change
    std::FILE* journalFile_ = nullptr;
    std::deque<Step> steps_;  // oldest first; [0, done_) can be undone, the rest redone
    size_t done_ = 0;
    bool open_ = false;      // steps_.back() is the step of the running command
    bool losing_ = false;    // the running command's step did not fit: it keeps nothing
    bool lostStep_ = false;  // a step was too large; the next undo that finds nothing says so
};
