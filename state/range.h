// Work ranges: a scope code turned into the start or end offset it names.
#pragma once

#include <cstdint>

// Scope codes of Uses and of range(): what a work range covers.
enum class Scope : uint8_t {
    Area = 1,  // the marked area [Auss0, Auss1)
    All = 2,   // the whole sound [0, VOClast)
    View = 3,  // the current zoom level
};

enum class RangeEnd : uint8_t { Start = 0, End = 1 };

// kind 1 Area, 2 All, 3 and 4 View; which: Start or End.
uint32_t range(uint8_t kind, RangeEnd which);
