// The edit and clip buffers of the edit state as SampleBuffers.
#pragma once

#include "edit/buffer_bytes.h"
#include "state/edit_state.h"

inline SampleBuffer EditBuffer() { return {ES.VOCp, ES.VOClength, ES.VOClast}; }
inline SampleBuffer ClipBuffer() { return {ES.BUFp, ES.BUFlength, ES.BUFletzte}; }
