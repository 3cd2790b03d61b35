#include "sound/dsp_access.h"

#include "platform/pc.h"
#include "state/device_codes.h"
#include "state/edit_state.h"

namespace {

// Base ports a SoundBlaster can be jumpered to, tried in steps of 10h.
constexpr uint32_t FirstBasePort = 0x210;
constexpr uint32_t LastBasePort = 0x260;
constexpr uint32_t BasePortStep = 0x10;

// The DSP needs a reset pulse of at least 3 us.
constexpr uint32_t ResetPulseUs = 3;
// Reads of the data port that wait for the reset answer: the card search
// and the engines' short reset.
constexpr int DetectReads = 15000;
constexpr int QuickResetReads = 12000;
// A DSP that stops answering must not hang the program: status polls give
// up after this many reads (about 0.1 s of bus cycles).
constexpr int StatusPollLimit = 100000;

constexpr uint8_t StatusBit = 0x80;  // bit 7 of the write and read status ports
constexpr uint8_t NoAnswer = 0xFF;   // what a read gives when the DSP stays silent

uint16_t Port(uint32_t variable) { return static_cast<uint16_t>(variable); }

// Adds to the low 16 bits of a port variable, as the card search does.
void AddToPort(uint32_t& variable, uint32_t amount)
{
    variable = (variable & 0xFFFF0000u) | ((variable + amount) & 0xFFFFu);
}

// Pulses the reset line and waits for the DSP's ready byte.
bool ResetHandshake(int reads)
{
    platform::outb(Port(ES.SB_RESET_Port), 1);
    platform::delay_us(ResetPulseUs);
    platform::outb(Port(ES.SB_RESET_Port), 0);
    for (int i = 0; i < reads; ++i) {
        if (platform::inb(Port(ES.SB_READ_DATA_Port)) == DspResetReady) return true;
    }
    return false;
}

// Polls a status port until bit 7 equals `set`; false on time-out.
bool WaitStatus(uint32_t port, bool set)
{
    for (int i = 0; i < StatusPollLimit; ++i) {
        bool bit = (platform::inb(Port(port)) & StatusBit) != 0;
        if (bit == set) return true;
    }
    return false;
}

}  // namespace

uint32_t SB_reset()
{
    ES.SB_Port = FirstBasePort;
    AddToPort(ES.SB_READ_DATA_Port, FirstBasePort);
    AddToPort(ES.SB_RESET_Port, FirstBasePort);
    for (;;) {
        if (ResetHandshake(DetectReads)) return 1;
        AddToPort(ES.SB_RESET_Port, BasePortStep);
        AddToPort(ES.SB_READ_DATA_Port, BasePortStep);
        ES.SB_Port += BasePortStep;
        if (ES.SB_Port > LastBasePort) return 0;
    }
}

uint32_t SB_search()
{
    // Offsets from the card's base port (published SoundBlaster port map).
    ES.SB_RESET_Port = 0x06;
    ES.SB_READ_DATA_Port = 0x0A;
    ES.SB_WRITE_COMM_Port = 0x0C;
    ES.SB_DATA_AVAI_Port = 0x0E;
    ES.SB_MIX_REG_Port = 0x04;
    ES.SB_MIX_DATA_Port = 0x05;
    if (SB_reset() != 1) return 0;
    ES.SB_MIX_REG_Port += ES.SB_Port;
    ES.SB_MIX_DATA_Port += ES.SB_Port;
    ES.SB_WRITE_COMM_Port += ES.SB_Port;
    ES.SB_DATA_AVAI_Port += ES.SB_Port;
    return 1;
}

void SB_quickreset() { ResetHandshake(QuickResetReads); }

void Send_SBComm(uint8_t value)
{
    if (WaitStatus(ES.SB_WRITE_COMM_Port, false)) platform::outb(Port(ES.SB_WRITE_COMM_Port), value);
}

uint8_t ReadDspByte()
{
    if (!WaitStatus(ES.SB_DATA_AVAI_Port, true)) return NoAnswer;
    return platform::inb(Port(ES.SB_READ_DATA_Port));
}

uint32_t SB_getVersion()
{
    Send_SBComm(DspGetVersion);
    if (!WaitStatus(ES.SB_DATA_AVAI_Port, true)) return NoAnswer * 256 + NoAnswer;
    // A ready byte left over from the reset may come first.
    uint8_t major = DspResetReady;
    for (int i = 0; i < StatusPollLimit && major == DspResetReady; ++i) {
        major = platform::inb(Port(ES.SB_READ_DATA_Port));
    }
    uint8_t minor = ReadDspByte();
    return major * 256u + minor;
}

void SB_out(uint8_t sample)
{
    Send_SBComm(DspDirectOut);
    Send_SBComm(sample);
}

uint32_t SB_in()
{
    Send_SBComm(DspDirectIn);
    return ReadDspByte();
}

void SB_speaker(uint8_t on) { Send_SBComm(on ? DspSpeakerOn : DspSpeakerOff); }

void speaker(uint8_t on)
{
    auto switchable = [](uint8_t code) { return code == DeviceSB1 || code == DeviceSBPro; };
    if (switchable(ES.INsound) || switchable(ES.OUTsound)) SB_speaker(on);
}
