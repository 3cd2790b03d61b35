// The I/O port bus: byte reads and writes dispatched to devices by port
// number, each access taking its device's time (an ISA bus cycle unless the
// device says otherwise). Ports nobody answers read 0xFF, as on an ISA bus.
#pragma once

#include <bitset>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "machine/clock.h"

namespace machine {

class PortDevice {
public:
    virtual ~PortDevice() = default;
    virtual uint8_t read(uint16_t port) = 0;
    virtual void write(uint16_t port, uint8_t value) = 0;
};

class PortBus {
public:
    static constexpr uint8_t OpenBus = 0xFF;

    // The device table comes zeroed from the allocator (nobody on any
    // port): the host maps its pages as they are first touched.
    PortBus()
        : devices_(static_cast<PortDevice**>(std::calloc(PortSpace, sizeof(PortDevice*)))),
          access_ns_(PortSpace, Clock::PortAccessNs)
    {
        if (!devices_) throw std::bad_alloc();
    }

    // Connects device to ports first .. first + count - 1; their reads are
    // not steady until marked so.
    void map(uint16_t first, uint32_t count, PortDevice* device, int64_t access_ns = Clock::PortAccessNs)
    {
        for (uint32_t i = 0; i < count && first + i < PortSpace; ++i) {
            devices_[first + i] = device;
            access_ns_[first + i] = static_cast<uint16_t>(access_ns);
            steady_[first + i] = false;
        }
    }
    // Reads of the port are steady: its answer changes only at moments its
    // device announces, and a read leaves nothing behind that a later read
    // could see, but for turning the byte flip-flop of a two-byte register.
    void mark_steady(uint16_t port) { steady_[port] = true; }
    bool steady(uint16_t port) const { return steady_[port]; }
    void unmap(uint16_t first, uint32_t count) { map(first, count, nullptr); }
    PortDevice* device_at(uint16_t port) const { return devices_[port]; }
    // How long one access to the port takes.
    int64_t access_ns(uint16_t port) const { return access_ns_[port]; }

    uint8_t read(uint16_t port) const
    {
        PortDevice* device = devices_[port];
        return device ? device->read(port) : OpenBus;
    }
    void write(uint16_t port, uint8_t value) const
    {
        if (PortDevice* device = devices_[port]) device->write(port, value);
    }

private:
    static constexpr uint32_t PortSpace = 0x10000;
    struct Free {
        void operator()(PortDevice** table) const { std::free(table); }
    };
    std::unique_ptr<PortDevice*[], Free> devices_;
    std::vector<uint16_t> access_ns_;
    std::bitset<PortSpace> steady_;
};

}  // namespace machine
