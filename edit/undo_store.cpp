/*
 * Keeps the undo steps as a deque of pieces whose saved bytes lie in two rings: a memory block
 * mapped at first use for the newest, and a journal file for older ones. Begin opens a step. Save
 * and SaveRepeat add pieces through Add, which first drops the oldest steps until the piece fits
 * the budget and then stores its bytes. End closes the step with the counters that changed. Undo
 * and Redo swap each piece's kept bytes with the buffer, and the changed counters with the current
 * ones, so one copy serves both directions.
 */
#include "edit/undo_store.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <sys/mman.h>

namespace {

constexpr uint64_t JournalChunkBytes = 1 << 20;  // bytes exchanged with the journal at a time

// Offsets here are places within the journal's capacity, as ForParts gives them, not ring
// positions.
bool SeekTo(std::FILE* file, uint64_t offset) { return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0; }

}  // namespace

// The memory share is held to the budget, and the journal ring spans the whole budget, so the
// journal can take every kept byte when memory holds none.
UndoStore::UndoStore(UndoLimits limits, JournalOpener openJournal)
    : limits_{limits.budget, std::min(limits.memory, limits.budget)},
      openJournal_(std::move(openJournal)),
      memoryBytes_(nullptr, Unmap{limits_.memory}),
      memory_(limits_.memory),
      journal_(limits_.budget)
{
}

UndoStore::~UndoStore()
{
    if (journalFile_) std::fclose(journalFile_);
}

void UndoStore::Begin(const UndoCounters& before)
{
    if (!Enabled()) return;
    // A step still open is closed with this command's starting counters; then every redo step
    // goes, newest first.
    if (open_) End(before);
    while (RedoSteps() > 0) DropNewestStep();
    // The new step sits at index done_, so UndoSteps does not count it until End.
    steps_.push_back(Step{{}, before, {}, 0});
    open_ = true;
    losing_ = false;
}

void UndoStore::Save(UndoBuffer buffer, uint32_t at, const uint8_t* bytes, uint32_t n)
{
    if (!Add({buffer, at, n, false, 0, {}}, bytes)) LoseCurrentStep();
}

void UndoStore::SaveRepeat(UndoBuffer buffer, uint32_t at, uint32_t n, Repeat again)
{
    if (!Add({buffer, at, n, false, 0, std::move(again)}, nullptr)) LoseCurrentStep();
}

// False when the piece does not fit: then the step is lost.
bool UndoStore::Add(Piece piece, const uint8_t* bytes)
{
    // With no open step, while the step is being lost, or for an empty run, nothing is kept and
    // the call still counts as success.
    if (!open_ || losing_ || piece.n == 0) return true;
    // A step whose own pieces would pass the whole budget cannot be kept even with every older
    // step dropped.
    if (steps_.back().bytes + piece.n > limits_.budget || !MakeRoom(piece.n)) return false;
    // A repeat piece holds no bytes but counts against the budget through repeatBytes_.
    if (piece.again) repeatBytes_ += piece.n;
    else if (!Store(piece, bytes)) return false;
    steps_.back().bytes += piece.n;
    steps_.back().pieces.push_back(std::move(piece));
    return true;
}

void UndoStore::End(const UndoCounters& after)
{
    if (!open_) return;
    open_ = false;
    // A lost step was already removed by DropAll, so there is nothing to close.
    if (std::exchange(losing_, false)) return;
    Step& step = steps_.back();
    const UndoCounters& b = step.counters;
    step.changed = {b.VOClast != after.VOClast, b.BUFletzte != after.BUFletzte, b.PlaySpeed != after.PlaySpeed,
                    b.Stereo != after.Stereo,   b.FileName != after.FileName,   b.LastFile != after.LastFile};
    const Changed& c = step.changed;
    // A step that saved no bytes and changed none of the four counters is dropped, even when a
    // file name changed.
    if (step.pieces.empty() && !c.VOClast && !c.BUFletzte && !c.PlaySpeed && !c.Stereo) steps_.pop_back();
    done_ = steps_.size();
}

UndoResult UndoStore::Undo(const UndoTarget& target)
{
    if (!Enabled() || open_) return UndoResult::Nothing;
    // lostStep_ is cleared here, so the status box appears once for each lost step.
    if (done_ == 0) return std::exchange(lostStep_, false) ? UndoResult::StepTooLarge : UndoResult::Nothing;
    Step& step = steps_[done_ - 1];
    // Pieces go back in reverse order: where two pieces of a step overlap, as the two ranges of a
    // swap may, the earlier piece holds the older bytes and must be restored last.
    for (auto piece = step.pieces.rbegin(); piece != step.pieces.rend(); ++piece) {
        if (!Exchange(*piece, target)) {
            DropAll();
            return UndoResult::Nothing;
        }
    }
    ExchangeCounters(step, target.counters);
    --done_;
    return UndoResult::Done;
}

UndoResult UndoStore::Redo(const UndoTarget& target)
{
    if (!Enabled() || open_ || RedoSteps() == 0) return UndoResult::Nothing;
    Step& step = steps_[done_];
    // Redo replays the pieces in the order they were saved, the inverse of Undo's order.
    for (const Piece& piece : step.pieces) {
        if (!Exchange(piece, target)) {
            DropAll();
            return UndoResult::Nothing;
        }
    }
    ExchangeCounters(step, target.counters);
    ++done_;
    return UndoResult::Done;
}

// The pieces of the oldest step are the oldest of both rings; those of the
// newest step the newest.
void UndoStore::DropOldestStep()
{
    for (const Piece& piece : steps_.front().pieces) Release(piece, true);
    steps_.pop_front();
    // Every step behind the dropped one moves down one index.
    if (done_ > 0) --done_;
}

void UndoStore::DropNewestStep()
{
    const std::vector<Piece>& pieces = steps_.back().pieces;
    // The newest pieces lie at the head of a ring, so they are released back to front.
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) Release(*piece, false);
    steps_.pop_back();
    done_ = std::min(done_, steps_.size());
}

void UndoStore::Release(const Piece& piece, bool oldest)
{
    // Repeat pieces take no ring space.
    if (piece.again) {
        repeatBytes_ -= piece.n;
        return;
    }
    UndoRing& ring = piece.inJournal ? journal_ : memory_;
    if (oldest) ring.ReleaseOldest(piece.n);
    else ring.ReleaseNewest(piece.n);
}

void UndoStore::DropAll()
{
    steps_.clear();
    done_ = 0;
    // Fresh rings give back all their space; the mapped memory and the journal file stay for later
    // steps.
    memory_ = UndoRing(memory_.Capacity());
    journal_ = UndoRing(journal_.Capacity());
    repeatBytes_ = 0;
}

// Older steps would undo onto bytes the lost step changed: they go as well.
void UndoStore::LoseCurrentStep()
{
    DropAll();
    // losing_ turns the command's later saves into no-ops until End; lostStep_ waits for the next
    // Undo that finds nothing.
    losing_ = true;
    lostStep_ = true;
}

// Drops the oldest steps, never the running command's, until n more bytes
// fit the budget.
bool UndoStore::MakeRoom(uint64_t n)
{
    while (BytesKept() + n > limits_.budget && steps_.size() > 1) DropOldestStep();
    // Example: with a budget of 100, 90 kept and n = 20, the oldest steps go until 80 or less are
    // kept; if only the running step is left and still too much is kept, the piece is refused.
    return BytesKept() + n <= limits_.budget;
}

// In memory when the piece fits there at all, after moving the oldest pieces
// to the journal (or, without a journal, dropping the oldest steps);
// otherwise straight to the journal, behind everything in memory.
bool UndoStore::Store(Piece& piece, const uint8_t* bytes)
{
    if (piece.n <= limits_.memory) {
        // Memory is freed by moving its oldest piece to the journal; only when that fails is an
        // older step dropped, never the running one.
        while (memory_.Free() < piece.n) {
            if (SpillOldestMemoryPiece()) continue;
            if (steps_.size() <= 1) return false;
            DropOldestStep();
        }
        if (!MemoryReady()) return false;
        piece.position = memory_.Take(piece.n);
        memory_.ForParts(piece.position, piece.n, [&](uint64_t offset, uint64_t physical, uint64_t length) {
            std::memcpy(memoryBytes_.get() + physical, bytes + offset, length);
        });
        return true;
    }
    // Everything in memory goes to the journal first, so the journal ring stays ordered oldest to
    // newest and its oldest pieces can still be released from its tail.
    if (!SpillAllMemory() || !JournalReady()) return false;
    piece.inJournal = true;
    piece.position = journal_.Take(piece.n);
    if (WriteJournal(piece.position, bytes, piece.n)) return true;
    // The refused piece is the newest in the journal, so its space is given back at the head.
    journal_.ReleaseNewest(piece.n);
    return false;
}

// The ring's memory is mapped once and kept, in huge pages where the system
// gives them on request: a step of many megabytes then takes one page fault
// for every 2 MiB rather than for every 4 KiB.
bool UndoStore::MemoryReady()
{
    if (memoryBytes_) return true;
    void* at = mmap(nullptr, limits_.memory, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) return false;
    // The hint's result is ignored: without huge pages the mapping still works with normal pages.
    madvise(at, limits_.memory, MADV_HUGEPAGE);
    memoryBytes_.reset(static_cast<uint8_t*>(at));
    return true;
}

void UndoStore::Unmap::operator()(uint8_t* at) const { munmap(at, bytes); }

bool UndoStore::SpillOldestMemoryPiece()
{
    // The first in-memory byte piece, walking the steps oldest first, is the one at the memory
    // ring's tail, which is why ReleaseOldest below frees exactly its space.
    for (Step& step : steps_) {
        for (Piece& piece : step.pieces) {
            if (piece.inJournal || piece.again) continue;
            if (!JournalReady()) return false;
            const uint64_t to = journal_.Take(piece.n);
            bool written = true;
            memory_.ForParts(piece.position, piece.n, [&](uint64_t offset, uint64_t physical, uint64_t length) {
                written = written && WriteJournal(to + offset, memoryBytes_.get() + physical, length);
            });
            if (!written) {
                journal_.ReleaseNewest(piece.n);
                return false;
            }
            memory_.ReleaseOldest(piece.n);
            piece.inJournal = true;
            piece.position = to;
            return true;
        }
    }
    return false;
}

bool UndoStore::SpillAllMemory()
{
    while (memory_.Used() > 0) {
        if (!SpillOldestMemoryPiece()) return false;
    }
    return true;
}

bool UndoStore::JournalReady()
{
    // A null from the opener is not remembered, so the next call tries again.
    if (!journalFile_ && openJournal_) journalFile_ = openJournal_();
    return journalFile_ != nullptr;
}

bool UndoStore::WriteJournal(uint64_t position, const uint8_t* bytes, uint64_t n)
{
    // The flush result is checked as well, so a write error shows up here and the piece is
    // refused.
    bool written = true;
    journal_.ForParts(position, n, [&](uint64_t offset, uint64_t physical, uint64_t length) {
        written = written && SeekTo(journalFile_, physical)
            && std::fwrite(bytes + offset, 1, length, journalFile_) == length;
    });
    return written && std::fflush(journalFile_) == 0;
}

bool UndoStore::Exchange(const Piece& piece, const UndoTarget& target)
{
    // A repeat piece is given the buffer's first byte, since its call carries its own start and
    // end.
    uint8_t* buffer = piece.buffer == UndoBuffer::Edit ? target.edit : target.clip;
    if (piece.again) {
        piece.again(buffer);
        return true;
    }
    uint8_t* bytes = buffer + piece.at;
    if (piece.inJournal) return ExchangeWithJournal(piece, bytes);
    memory_.ForParts(piece.position, piece.n, [&](uint64_t offset, uint64_t physical, uint64_t length) {
        std::swap_ranges(bytes + offset, bytes + offset + length, memoryBytes_.get() + physical);
    });
    return true;
}

// Chunk by chunk: the kept bytes are read, the current ones written in
// their place, then the kept ones copied into the buffer.
bool UndoStore::ExchangeWithJournal(const Piece& piece, uint8_t* bytes)
{
    // The kept bytes pass through a buffer of at most one chunk: a 2.5 MiB piece in one part is
    // exchanged as 1, 1 and 0.5 MiB.
    std::vector<uint8_t> kept(std::min<uint64_t>(piece.n, JournalChunkBytes));
    bool exchanged = true;
    journal_.ForParts(piece.position, piece.n, [&](uint64_t offset, uint64_t physical, uint64_t length) {
        for (uint64_t done = 0; exchanged && done < length; done += kept.size()) {
            const uint64_t k = std::min<uint64_t>(kept.size(), length - done);
            uint8_t* current = bytes + offset + done;
            exchanged = SeekTo(journalFile_, physical + done) && std::fread(kept.data(), 1, k, journalFile_) == k
                && SeekTo(journalFile_, physical + done) && std::fwrite(current, 1, k, journalFile_) == k;
            // The buffer takes the kept bytes only after the current ones were written in their
            // place, so a failed read or write leaves that chunk of the buffer as it was.
            if (exchanged) std::memcpy(current, kept.data(), k);
        }
    });
    return exchanged && std::fflush(journalFile_) == 0;
}

void UndoStore::ExchangeCounters(Step& step, UndoCounters& counters)
{
    // Only the counters the step changed are swapped, so a counter the step left alone keeps its
    // current value through undo and redo.
    if (step.changed.VOClast) std::swap(step.counters.VOClast, counters.VOClast);
    if (step.changed.BUFletzte) std::swap(step.counters.BUFletzte, counters.BUFletzte);
    if (step.changed.PlaySpeed) std::swap(step.counters.PlaySpeed, counters.PlaySpeed);
    if (step.changed.Stereo) std::swap(step.counters.Stereo, counters.Stereo);
    if (step.changed.FileName) std::swap(step.counters.FileName, counters.FileName);
    if (step.changed.LastFile) std::swap(step.counters.LastFile, counters.LastFile);
}
