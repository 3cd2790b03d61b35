/*
 * Runs a sound file loader on each fuzz input: the input becomes the bytes of every file the
 * in-memory PC opens, and the edit state is reset before and after each run. Run then aborts when
 * a load leaves the sound past the buffer, its zoom length apart from its end, or a rate or
 * channel flag out of range.
 */
#include "tests/fuzz/fuzz_entry.h"

#include <cstdlib>
#include <cstring>

#include "files/sndfile_formats.h"
#include "files/voc.h"
#include "files/wav.h"
#include "state/edit_state.h"
#include "tests/fuzz/memory_pc.h"

namespace {

constexpr uint32_t EditBytes = 3000;
// Load positions: the start, inside, near and at the end of the buffer.
constexpr uint32_t LoadPositions[] = {0, 1, 1500, EditBytes - 1, EditBytes};

MemoryPc& Pc()
{
    static MemoryPc pc;
    return pc;
}

template <typename Loader>
int Run(const uint8_t* data, size_t size, Loader load)
{
    Pc().set_file(data, size);
    platform::install(&Pc());
    ResetEditState();
    ES.VOCp = static_cast<uint8_t*>(std::malloc(EditBytes));
    ES.VOClength = EditBytes;
    std::memset(ES.VOCp, 0x55, EditBytes);
    ES.VOClast = 2000;
    ES.Zoom[1][0] = 2000;
    // The input's size modulo the five positions picks where the load starts, e.g. size 7 gives
    // LoadPositions[2], which is 1500.
    ES.Ferste = LoadPositions[size % (sizeof LoadPositions / sizeof LoadPositions[0])];
    load("C:\\FUZZ");
    if (ES.VOClast > ES.VOClength || ES.Zoom[1][0] != ES.VOClast) std::abort();
    if (ES.PlaySpeed < 2000 || ES.PlaySpeed > 100000 || ES.Stereo > 1) std::abort();
    ResetEditState();
    return 0;
}

}  // namespace

int FuzzVocLoad(const uint8_t* data, size_t size) { return Run(data, size, VOCload); }

int FuzzWavLoad(const uint8_t* data, size_t size) { return Run(data, size, WAVload); }

int FuzzSndfileLoad(const uint8_t* data, size_t size) { return Run(data, size, SndfileLoad); }
