#include "tests/fuzz/memory_pc.h"

#include <cstring>

std::FILE* MemoryPc::dos_open(const char*, const char* mode)
{
    if (std::strchr(mode, 'r') == nullptr) return nullptr;
    // An empty file: fmemopen needs at least one byte of buffer.
    if (file_.empty()) return std::fopen("/dev/null", "rb");
    return ::fmemopen(file_.data(), file_.size(), "rb");
}

bool MemoryPc::dos_find_first(const char*, uint8_t, platform::DosFind& found)
{
    found.search = 0;
    return dos_find_next(found);
}

// The search handle counts the entries handed out.
bool MemoryPc::dos_find_next(platform::DosFind& found)
{
    const uint32_t next = found.search;
    if (next >= found_.size()) return false;
    found = found_[next];
    found.search = next + 1;
    return true;
}
