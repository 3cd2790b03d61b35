// Placeholder until the sound devices are connected: no card answers.
#include "machine/sound/sound_hardware.h"

namespace machine {

struct SoundHardware::State {};

SoundHardware::SoundHardware(const Options&, Clock&, PortBus&, Memory&, AudioOut*, AudioIn*)
    : state_(std::make_unique<State>())
{
}
SoundHardware::~SoundHardware() = default;
void SoundHardware::reserve_dma_block(const std::string&) {}
bool SoundHardware::transfer_running() const { return false; }
void SoundHardware::catch_up() {}
void SoundHardware::hardware_facts(Facts&) const {}

}  // namespace machine
