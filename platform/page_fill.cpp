#include "platform/page_fill.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace platform {
namespace {

// One window of the value, mapped again and again; 4 GB take 512 mappings.
constexpr size_t WindowBytes = size_t{8} << 20;
// Below this a plain memset is as quick as setting up the windows.
constexpr size_t SmallestMappedFill = size_t{64} << 20;
// From this size on, a plain fill first asks the host for all its pages in
// one call: a fresh buffer (the edit buffer at start) would otherwise take
// one page fault per page as the fill reaches it, which costs twice the time.
constexpr size_t SmallestPrefaultedFill = size_t{256} << 10;

// Whole pages of [dst, dst + count) made present and writable; a host that
// cannot do so leaves them to the fill's own page faults.
void Prefault(uint8_t* dst, size_t count)
{
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = (reinterpret_cast<uintptr_t>(dst) + page - 1) & ~(page - 1);
    const auto to = (reinterpret_cast<uintptr_t>(dst) + count) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

// A memory file of one window of the value; -1 when none can be made.
int ValueWindow(uint8_t value)
{
    const int fd = memfd_create("sondax-fill", MFD_CLOEXEC);
    if (fd < 0) return -1;
    void* window = MAP_FAILED;
    if (ftruncate(fd, WindowBytes) == 0) window = mmap(nullptr, WindowBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (window == MAP_FAILED) {
        close(fd);
        return -1;
    }
    std::memset(window, value, WindowBytes);
    munmap(window, WindowBytes);
    return fd;
}

// Maps the window over [from, to), whole windows only; returns where the
// mapped part ends (from itself when nothing could be mapped).
uint8_t* MapWindows(int fd, uint8_t* from, uint8_t* to)
{
    uint8_t* at = from;
    constexpr int Prot = PROT_READ | PROT_WRITE;
    while (to - at >= static_cast<ptrdiff_t>(WindowBytes)) {
        if (mmap(at, WindowBytes, Prot, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED) {
            // A failed fixed mapping may have taken the old pages with it.
            mmap(at, WindowBytes, Prot, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
            break;
        }
        at += WindowBytes;
    }
    return at;
}

}  // namespace

void page_fill(uint8_t* dst, size_t count, uint8_t value)
{
    const int fd = count >= SmallestMappedFill ? ValueWindow(value) : -1;
    if (fd < 0) {
        if (count >= SmallestPrefaultedFill) Prefault(dst, count);
        std::memset(dst, value, count);
        return;
    }
    // Whole pages only: the first and last partial pages are written.
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    auto* first = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(dst) + page - 1) & ~(page - 1));
    uint8_t* mapped_end = MapWindows(fd, first, dst + count);
    close(fd);
    std::memset(dst, value, static_cast<size_t>(first - dst));
    std::memset(mapped_end, value, static_cast<size_t>(dst + count - mapped_end));
}

}  // namespace platform
