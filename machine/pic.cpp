#include "machine/pic.h"

namespace machine {

uint8_t Pic::read(uint16_t port)
{
    switch (static_cast<Port>(port)) {
    case Port::Command: return 0;  // no interrupt requested or in service
    case Port::Mask: return mask_;
    }
    return PortBus::OpenBus;
}

void Pic::write(uint16_t port, uint8_t value)
{
    switch (static_cast<Port>(port)) {
    case Port::Command: break;  // end of interrupt: nothing is in service
    case Port::Mask: mask_ = value; break;
    }
}

}  // namespace machine
