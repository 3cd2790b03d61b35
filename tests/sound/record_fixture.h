// A machine set up as initialisation leaves it (SoundBlaster Pro with its
// input filter off, DMA channel 1 and block, A/D port, screen in mode 12h,
// edit buffer of exact size, owned by the edit state, filled with a marker byte) whose input is a
// function of machine time chosen by the test. Every input sample taken is
// logged with its moment.
#pragma once

#include <functional>

#include "sound/mixer_access.h"
#include "sound/record.h"
#include "sound/transport.h"
#include "tests/sound/playback_fixture.h"
#include "ui/map_mask.h"

struct TakenSample {
    int64_t t_ns;
    machine::AudioChannel channel;
    uint8_t value;
};

class ChosenInput : public machine::AudioIn {
public:
    using Signal = std::function<uint8_t(int64_t t_ns, machine::AudioChannel channel)>;
    uint8_t sample(int64_t t_ns, machine::AudioChannel channel) override
    {
        const uint8_t value = signal ? signal(t_ns, channel) : 127;
        taken.push_back({t_ns, channel, value});
        return value;
    }
    Signal signal;
    std::vector<TakenSample> taken;
};

class RecordTest : public EngineTest {
protected:
    static constexpr uint32_t EditBytes = 200000;
    static constexpr uint8_t Untouched = 0x33;  // what the edit buffer holds before a recording
    static constexpr uint16_t AdPort = 0x300;
    static constexpr uint32_t Chunk = 640;

    void SetUp() override { Start(machine::CardModel::SbPro); }

    void Start(machine::CardModel card)
    {
        machine::Options options;
        options.card = card;
        options.ad_port = AdPort;
        OpenMachine(options, &heard_, &input_);
        SetUpEditState(card);
        GraphMode(0x12);
        platform::pc().mouse_reset();
    }

    void SetUpEditState(machine::CardModel card)
    {
        ResetEditState();                                         // frees the buffer of the previous start
        ES.VOCp = static_cast<uint8_t*>(std::malloc(EditBytes));  // exactly its size, as the program's
        std::fill(ES.VOCp, ES.VOCp + EditBytes, Untouched);
        ES.VOClength = EditBytes;
        ES.Zoom[1][0] = EditBytes;
        SetSoundBlasterPorts();
        ES.ADPort = AdPort;
        ES.INsound = DeviceOf(card);
        ES.OUTsound = ES.INsound;
        ES.InpDMA = 1;
        ES.PlaySpeed = 10000;  // 100 us a byte, exactly the card's time constant 156
        ES.ADC = AdcLineIn | AdcFilterOffBit;
        if (card == machine::CardModel::SbPro) SetMixPort(MixInputReg, static_cast<uint8_t>(ES.ADC));
    }

    // Input that steps through 0..250 every `step_ns`, the same on every
    // channel unless told otherwise.
    void RampInput(int64_t step_ns = 100'000)
    {
        input_.signal
            = [step_ns](int64_t t_ns, machine::AudioChannel) { return static_cast<uint8_t>(t_ns / step_ns % 251); };
    }

    uint32_t DmaBlock() const { return ES.Point - platform::LowMemoryWindowBase; }
    void WriteDmaBlock(uint32_t offset, const std::vector<uint8_t>& bytes)
    {
        platform::pc().low_write(DmaBlock() + offset, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }

    static std::vector<uint8_t> Bytes(uint32_t from, uint32_t to)
    {
        return std::vector<uint8_t>(ES.VOCp + from, ES.VOCp + to);
    }
    static bool All(uint32_t from, uint32_t to, uint8_t value)
    {
        return std::all_of(ES.VOCp + from, ES.VOCp + to, [value](uint8_t b) { return b == value; });
    }
    // Each byte of [from, to) is the one before it plus one (modulo 251).
    static bool Ramp(uint32_t from, uint32_t to)
    {
        for (uint32_t i = from + 1; i < to; ++i)
            if (ES.VOCp[i] != (ES.VOCp[i - 1] + 1) % 251) return false;
        return true;
    }

    uint8_t Pixel(int x, int y) { return machine_->vga().pixel(x, y); }

    SampleLog heard_;
    ChosenInput input_;
};
