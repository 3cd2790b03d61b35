// Accesses gathered by the program and handed to the PC in one call
// (Pc::run_accesses): the same accesses, in the same order, as calls one by
// one. Nothing happens until flush; a full list flushes by itself.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/pc.h"

namespace platform {

class AccessList {
public:
    // Words to one port pair in turn.
    template <size_t N>
    void out_words(uint16_t port, const std::array<uint16_t, N>& words)
    {
        static_assert(N <= BusAccess::MaxWords);
        BusAccess& access = next();
        access = {BusAccess::Kind::OutWords, port, 0, {}, N};
        std::copy(words.begin(), words.end(), access.words.begin());
    }
    void vram_rewrite(uint16_t offset, uint16_t step, uint32_t count)
    {
        next() = {BusAccess::Kind::VramRewrite, offset, step, {}, count};
    }
    void flush()
    {
        if (size_ == 0) return;
        run_accesses(items_.data(), size_);
        size_ = 0;
    }

private:
    static constexpr size_t Capacity = 256;

    BusAccess& next()
    {
        if (size_ == Capacity) flush();
        return items_[size_++];
    }

    std::array<BusAccess, Capacity> items_;
    size_t size_ = 0;
};

}  // namespace platform
