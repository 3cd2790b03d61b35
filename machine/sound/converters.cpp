#include "machine/sound/converters.h"

namespace machine {

// The ports are chosen at start, so they are told apart by comparison
// rather than by a switch.
uint8_t Converters::read(uint16_t port)
{
    if (port == ad_port_) return in_ ? in_->sample(clock_.program_now_ns(), AudioChannel::Mono) : SilentInput;
    if (port == da_port_) return level_;
    return PortBus::OpenBus;
}

void Converters::write(uint16_t port, uint8_t value)
{
    if (port != da_port_) return;  // the A/D port takes writes and ignores them
    level_ = value;
    if (out_) out_->sample(clock_.program_now_ns(), AudioChannel::Mono, value, FullGain);
}

}  // namespace machine
