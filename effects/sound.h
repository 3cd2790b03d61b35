// The edit buffer as an effect sees it.
#pragma once

#include <cstdint>

namespace effect {

struct Sound {
    uint8_t* bytes;        // VOCp
    uint32_t capacity;     // VOClength: no effect reads or writes at or beyond it
    uint32_t used;         // VOClast: effects that write past it raise it (limited to capacity)
};

}  // namespace effect
