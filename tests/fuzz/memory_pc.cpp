#include "tests/fuzz/memory_pc.h"

#include <cstring>

std::FILE* MemoryPc::dos_open(const char*, const char* mode)
{
    if (std::strchr(mode, 'r') == nullptr) return nullptr;
    // An empty file: fmemopen needs at least one byte of buffer.
    if (file_.empty()) return std::fopen("/dev/null", "rb");
    return ::fmemopen(file_.data(), file_.size(), "rb");
}
