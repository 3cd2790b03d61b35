// The 8259 programmable interrupt controller, as far as a program that
// masks interrupt lines sees it.
//
// Ports:
//   0x20  command (end of interrupt and other operation words); reads 0
//         (no request pending)
//   0x21  interrupt mask register, one bit a line, 1 = masked
#pragma once

#include <cstdint>

#include "machine/port_bus.h"

namespace machine {

class Pic final : public PortDevice {
public:
    static constexpr uint16_t FirstPort = 0x20;
    static constexpr uint32_t PortCount = 2;
    static constexpr uint8_t BiosMask = 0xB8;  // lines 3, 4, 5 and 7 masked, as a BIOS leaves them

    enum class Port : uint16_t { Command = 0x20, Mask = 0x21 };

    uint8_t read(uint16_t port) override;
    void write(uint16_t port, uint8_t value) override;

    uint8_t mask() const { return mask_; }

private:
    uint8_t mask_ = BiosMask;
};

}  // namespace machine
