/*
 * Defines the shared edit state; a reset frees both buffers, then restores defaults.
 */
#include "state/edit_state.h"

#include <cstdlib>

EditState ES;

void ResetEditState()
{
    std::free(ES.VOCp);
    std::free(ES.BUFp);
    ES = EditState{};
}
