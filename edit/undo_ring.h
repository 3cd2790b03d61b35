// The space of one undo store (its memory or its journal file) as a ring of
// fixed capacity: steps are stored one behind the other, the oldest are
// given back at one end and the newest (dropped redo steps) at the other, so
// the space never fragments. Positions count bytes ever taken; a stored run
// may wrap round the end of the capacity and then lies in two parts.
#pragma once

#include <algorithm>
#include <cstdint>

class UndoRing {
public:
    explicit UndoRing(uint64_t capacity)
        : capacity_(capacity)
    {
    }

    uint64_t Capacity() const { return capacity_; }
    uint64_t Used() const { return head_ - tail_; }
    uint64_t Free() const { return capacity_ - Used(); }

    // The position of n new bytes behind the newest; n <= Free().
    uint64_t Take(uint64_t n)
    {
        const uint64_t at = head_;
        head_ += n;
        return at;
    }
    void ReleaseOldest(uint64_t n) { tail_ += n; }
    void ReleaseNewest(uint64_t n) { head_ -= n; }

    // Calls part(offset in the run, offset in the capacity, length) for the
    // one or two parts of the run [at, at + n).
    template <typename Part>
    void ForParts(uint64_t at, uint64_t n, Part part) const
    {
        const uint64_t physical = at % capacity_;
        const uint64_t first = std::min(n, capacity_ - physical);
        if (first > 0) part(uint64_t{0}, physical, first);
        if (n > first) part(first, uint64_t{0}, n - first);
    }

private:
    uint64_t capacity_;
    uint64_t head_ = 0;  // one past the newest byte
    uint64_t tail_ = 0;  // the oldest byte
};
