// The I/O port bus: byte reads and writes dispatched to devices by port
// number, each access taking its device's time (an ISA bus cycle unless the
// device says otherwise). Ports nobody answers read 0xFF, as on an ISA bus.
#pragma once

#include <cstdint>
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

    PortBus() : devices_(0x10000, nullptr), access_ns_(0x10000, Clock::PortAccessNs) {}

    // Connects device to ports first .. first + count - 1.
    void map(uint16_t first, uint32_t count, PortDevice* device, int64_t access_ns = Clock::PortAccessNs)
    {
        for (uint32_t i = 0; i < count && first + i < 0x10000; ++i) {
            devices_[first + i] = device;
            access_ns_[first + i] = static_cast<uint16_t>(access_ns);
        }
    }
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
    std::vector<PortDevice*> devices_;
    std::vector<uint16_t> access_ns_;
};

}  // namespace machine
