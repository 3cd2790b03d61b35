// Memory of gigabytes that the system gives a page at a time as it is
// touched, zero until written: edit buffers of up to 4,294,967,295 bytes for
// tests that work near a few offsets. Mapped directly rather than taken
// from malloc, so that a sanitizer build does not mark the whole of it.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

class SparseMemory {
public:
    explicit SparseMemory(size_t bytes)
        : bytes_(bytes)
    {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        data_ = p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
    }
    ~SparseMemory()
    {
        if (data_) munmap(data_, bytes_);
    }
    SparseMemory(const SparseMemory&) = delete;
    SparseMemory& operator=(const SparseMemory&) = delete;

    uint8_t* data() const { return data_; }

private:
    size_t bytes_;
    uint8_t* data_;
};
