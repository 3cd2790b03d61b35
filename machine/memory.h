// Conventional memory: the first megabyte of physical addresses, with the
// BIOS data area at 400h.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace machine {

class Memory {
public:
    static constexpr uint32_t Size = 0x100000;  // 1 MB
    static constexpr uint32_t AddressMask = Size - 1;

    // BIOS data area.
    static constexpr uint32_t KeyFlags0
        = 0x417;  // bit 0 right shift, 1 left shift, 2 ctrl, 3 alt, 4 scroll lock state, 5 num lock, 6 caps lock
    static constexpr uint32_t KeyFlags1 = 0x418;  // bit 0 left ctrl held, 1 left alt held, 4 scroll lock held

    // Zeroed by the allocator: the host maps zero pages as they are first
    // touched, so the untouched part of the megabyte costs nothing at start.
    Memory()
        : bytes_(static_cast<uint8_t*>(std::calloc(Size, 1)))
    {
        if (!bytes_) throw std::bad_alloc();
    }

    uint8_t read(uint32_t address) const { return bytes_[address & AddressMask]; }
    void write(uint32_t address, uint8_t value) { bytes_[address & AddressMask] = value; }

    // Copies that wrap at 1 MB like the address lines do.
    void read_block(uint8_t* into, uint32_t address, uint32_t count) const
    {
        for (uint32_t i = 0; i < count; ++i) into[i] = bytes_[(address + i) & AddressMask];
    }
    void write_block(uint32_t address, const uint8_t* from, uint32_t count)
    {
        address &= AddressMask;
        if (address + count <= Size) {
            std::memcpy(bytes_.get() + address, from, count);
            return;
        }
        for (uint32_t i = 0; i < count; ++i) bytes_[(address + i) & AddressMask] = from[i];
    }

    uint8_t* data() { return bytes_.get(); }

private:
    struct Free {
        void operator()(uint8_t* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<uint8_t[], Free> bytes_;
};

}  // namespace machine
