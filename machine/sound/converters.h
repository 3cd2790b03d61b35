// The 8-bit D/A and A/D converters on I/O ports (a printer-port style DAC
// and a simple ADC). The D/A converter holds each written byte as its
// output level until the next; the A/D converter samples its input at the
// moment it is read, both in the program's time (Clock::program_now_ns).
//
// Ports (configurable; both may be the same port):
//   da_port  write: the output level from now on; read: the level last written
//   ad_port  read: the input sample of this moment; writes are taken and ignored
#pragma once

#include <cstdint>

#include "machine/audio.h"
#include "machine/clock.h"
#include "machine/port_bus.h"

namespace machine {

class Converters final : public PortDevice {
public:
    static constexpr uint8_t SilentInput = 127;  // heard when nothing is connected
    static constexpr float FullGain = 1.0f;      // the converter has no volume control

    Converters(uint16_t da_port, uint16_t ad_port, const Clock& clock, AudioOut* out, AudioIn* in)
        : da_port_(da_port),
          ad_port_(ad_port),
          clock_(clock),
          out_(out),
          in_(in)
    {
    }

    uint8_t read(uint16_t port) override;
    void write(uint16_t port, uint8_t value) override;

    uint16_t da_port() const { return da_port_; }
    uint16_t ad_port() const { return ad_port_; }

private:
    uint16_t da_port_;
    uint16_t ad_port_;
    const Clock& clock_;
    AudioOut* out_;
    AudioIn* in_;
    uint8_t level_ = 0;  // D/A latch
};

}  // namespace machine
