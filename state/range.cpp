/*
 * Turns a scope code into an offset: the marked area, 0 to VOClast, or for any other code the
 * current zoom level.
 */
#include "state/range.h"

#include "state/edit_state.h"

uint32_t range(uint8_t kind, RangeEnd which)
{
    const bool end = which != RangeEnd::Start;
    switch (static_cast<Scope>(kind)) {
    case Scope::Area: return end ? ES.Auss1 : ES.Auss0;
    case Scope::All: return end ? ES.VOClast : 0;
    default: return ES.Zoom[end ? 1 : 0][ES.ZoomNr];  // kinds 3 and 4: the current zoom level
    }
}
