#include "machine/sound/sound_hardware.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <vector>

#include "machine/sound/converters.h"
#include "machine/sound/dma8237.h"
#include "machine/sound/sb_dsp.h"
#include "machine/sound/sb_mixer.h"

namespace machine {

namespace {

// Where the companion loader puts the DMA block: physical 0x90000, so its
// 64,000 bytes lie inside 64 KB page 9, far from the BIOS data area.
constexpr uint16_t DmaBlockSegment = 0x9000;
constexpr uint32_t DmaBlockBytes = 64000;
static_assert((DmaBlockSegment * 16u & 0xFFFF) + DmaBlockBytes <= 0x10000, "DMA block crosses a 64 KB page");
static_assert(DmaBlockSegment * 16u + DmaBlockBytes <= 0xA0000, "DMA block outside conventional memory");
constexpr const char* DmaBlockFileName = "SONDAX##.$$$";

constexpr int64_t AdvanceStepNs = 10'000'000;  // how often the host hears that time has moved on

const char* card_name(CardModel card)
{
    switch (card) {
    case CardModel::Sb1: return "sb1";
    case CardModel::Sb2: return "sb2";
    case CardModel::SbPro: return "sbpro";
    case CardModel::None: break;
    }
    return "none";
}

std::string mixer_fact_name(SbMixer::Register reg)
{
    char name[24];
    std::snprintf(name, sizeof name, "hw.mixer[0x%02X]", static_cast<unsigned>(reg));
    return name;
}

// Passes a device's port accesses on under the card's lock and notes each
// write, which may start or stop a transfer: the next catch_up then looks
// again.
class LockedPort final : public PortDevice {
public:
    LockedPort(PortDevice& device, CardLock& lock, int64_t& next_work_ns)
        : device_(device),
          lock_(lock),
          next_work_ns_(next_work_ns)
    {
    }
    uint8_t read(uint16_t port) override
    {
        const std::lock_guard hold(lock_);
        return device_.read(port);
    }
    void write(uint16_t port, uint8_t value) override
    {
        const std::lock_guard hold(lock_);
        next_work_ns_ = 0;
        device_.write(port, value);
    }

private:
    PortDevice& device_;
    CardLock& lock_;
    int64_t& next_work_ns_;
};

}  // namespace

struct SoundHardware::State {
    State(const Options& options, Clock& clock, Memory& memory, AudioOut* audio_out, AudioIn* in)
        : out(audio_out),
          card(options.card),
          dma_channel(options.sb_dma),
          dma(memory),
          converters(options.da_port, options.ad_port, clock, out, in)
    {
        if (card == CardModel::SbPro) mixer = std::make_unique<SbMixer>(options.sb_base);
        if (card != CardModel::None)
            dsp = std::make_unique<SbDsp>(card, options.sb_base,
                                          SbDsp::Wiring{clock, dma, dma_channel, mixer.get(), out, in});
    }

    AudioOut* out;
    CardModel card;
    int dma_channel;
    Dma8237 dma;
    std::unique_ptr<SbMixer> mixer;  // the Pro only
    std::unique_ptr<SbDsp> dsp;      // none without a card
    Converters converters;
    int64_t next_advance_ns = 0;
    std::vector<std::unique_ptr<LockedPort>> ports;  // every device above, as the bus sees it
};

SoundHardware::SoundHardware(const Options& options, Clock& clock, PortBus& bus, Memory& memory, AudioOut* out,
                             AudioIn* in)
    : state_(std::make_unique<State>(options, clock, memory, out, in)),
      clock_(clock),
      memory_(memory)
{
    State& s = *state_;
    // The DMA controller's ports answer steadily: only a byte cycle, which
    // next_change_ns announces, changes what they read. The DSP's status
    // ports would too, but programs wait on them with a limit on the number
    // of reads (a DSP that never gets ready must not hang them): passing
    // their rounds in steps would let such a wait outlast its limit.
    PortDevice* dma = locked(s.dma);
    bus.map(Dma8237::FirstPort, Dma8237::PortCount, dma);
    for (Dma8237::Port page : Dma8237::PagePorts) bus.map(static_cast<uint16_t>(page), 1, dma);
    for (uint16_t port = Dma8237::FirstPort; port < Dma8237::FirstPort + Dma8237::PortCount; ++port)
        bus.mark_steady(port);
    for (Dma8237::Port page : Dma8237::PagePorts) bus.mark_steady(static_cast<uint16_t>(page));
    if (s.dsp) {
        PortDevice* dsp = locked(*s.dsp);
        for (SbDsp::Offset offset : SbDsp::Offsets) bus.map(options.sb_base + static_cast<uint16_t>(offset), 1, dsp);
    }
    if (s.mixer) {
        PortDevice* mixer = locked(*s.mixer);
        for (SbMixer::Offset offset : {SbMixer::Offset::Index, SbMixer::Offset::Data})
            bus.map(options.sb_base + static_cast<uint16_t>(offset), 1, mixer);
    }
    PortDevice* converters = locked(s.converters);
    bus.map(options.ad_port, 1, converters);
    bus.map(options.da_port, 1, converters);
}

PortDevice* SoundHardware::locked(PortDevice& device)
{
    state_->ports.push_back(std::make_unique<LockedPort>(device, lock_, next_work_ns_));
    return state_->ports.back().get();
}

SoundHardware::~SoundHardware()
{
    if (block_file_.empty()) return;
    std::error_code ignored;  // already gone: nothing to do
    std::filesystem::remove(block_file_, ignored);
}

void SoundHardware::reserve_dma_block(const std::string& start_directory)
{
    // Written with stdio: a file stream would set up the C++ locales at start.
    std::filesystem::path path = std::filesystem::path(start_directory) / DmaBlockFileName;
    const uint8_t segment[2] = {DmaBlockSegment & 0xFF, DmaBlockSegment >> 8};
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file) block_file_ = path.string();
    const bool written = file && std::fwrite(segment, 1, sizeof segment, file) == sizeof segment;
    if ((file && std::fclose(file) != 0) || !written)
        throw std::runtime_error("cannot write the DMA block file " + path.string());
}

void SoundHardware::read_memory(uint8_t* into, uint32_t address, uint32_t count)
{
    const std::lock_guard hold(lock_);
    work_if_due();
    memory_.read_block(into, address, count);
}

void SoundHardware::write_memory(uint32_t address, const uint8_t* from, uint32_t count)
{
    const std::lock_guard hold(lock_);
    work_if_due();
    memory_.write_block(address, from, count);
}

bool SoundHardware::transfer_running() const
{
    const std::lock_guard hold(lock_);
    return state_->dsp && state_->dsp->transfer_running();
}

void SoundHardware::work()
{
    State& s = *state_;
    int64_t now = clock_.now_ns();
    next_work_ns_ = std::numeric_limits<int64_t>::max();
    if (s.dsp) {
        s.dsp->catch_up();
        next_work_ns_ = s.dsp->next_byte_ns();
    }
    if (s.out) {
        if (now >= s.next_advance_ns) {
            s.out->advance(now);
            s.next_advance_ns = now + AdvanceStepNs;
        }
        next_work_ns_ = std::min(next_work_ns_, s.next_advance_ns);
    }
}

int64_t SoundHardware::next_change_ns() const
{
    const std::lock_guard hold(lock_);
    return state_->dsp ? state_->dsp->next_change_ns() : std::numeric_limits<int64_t>::max();
}

int64_t SoundHardware::steady_until_ns() const
{
    const std::lock_guard hold(lock_);
    const int64_t change = state_->dsp ? state_->dsp->next_change_ns() : std::numeric_limits<int64_t>::max();
    return std::min(change, next_work_ns_);
}

int64_t SoundHardware::next_event_ns() const
{
    const std::lock_guard hold(lock_);
    return state_->dsp ? state_->dsp->next_event_ns() : std::numeric_limits<int64_t>::max();
}

bool SoundHardware::irq_pending() const
{
    const std::lock_guard hold(lock_);
    return state_->dsp && state_->dsp->irq_pending();
}

void SoundHardware::hardware_facts(Facts& facts) const
{
    const std::lock_guard hold(lock_);
    const State& s = *state_;
    facts.emplace_back("hw.card", card_name(s.card));
    if (s.dsp) facts.emplace_back("hw.speaker", s.dsp->speaker() ? "1" : "0");
    if (s.mixer)
        for (SbMixer::Register reg : SbMixer::Registers)
            facts.emplace_back(mixer_fact_name(reg), std::to_string(s.mixer->get(reg)));
    if (s.dma_channel < Dma8237::ChannelCount)
        facts.emplace_back("hw.dma.count", std::to_string(s.dma.current_count(s.dma_channel)));
    if (s.dsp) facts.emplace_back("hw.dsp.rate", std::to_string(s.dsp->rate_hz()));
}

}  // namespace machine
