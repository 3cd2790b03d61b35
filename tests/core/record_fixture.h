// A machine set up as initialisation leaves it (SoundBlaster Pro with its
// input filter off, DMA channel 1 and block, A/D port, screen in mode 12h,
// edit buffer of exact size, owned by the edit state, filled with a marker byte) whose input is a
// function of machine time chosen by the test. Every input sample taken is
// logged with its moment.
#pragma once

#include <functional>

#include "playback_fixture.h"
#include "sound/record.h"
#include "sound/sb_mixer.h"
#include "sound/transport.h"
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

class RecordTest : public ::testing::Test {
protected:
    static constexpr uint32_t EditBytes = 200000;
    static constexpr uint8_t Untouched = 0x33;  // what the edit buffer holds before a recording
    static constexpr uint16_t AdPort = 0x300;
    static constexpr uint32_t Chunk = 640;
    static constexpr uint32_t FillerBytes = 2 * Chunk;  // the two chunks taken from the block's old tail

    void SetUp() override { Start(machine::CardModel::SbPro); }

    void TearDown() override
    {
        ResetEditState();
        platform::install(nullptr);
        machine_.reset();
        std::filesystem::remove_all(dir_);
    }

    void Start(machine::CardModel card)
    {
        if (machine_) TearDown();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("sondax_record_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        machine::Options options;
        options.virtual_time = true;
        options.card = card;
        options.ad_port = AdPort;
        options.start_directory = dir_.string();
        options.console = [](const std::string&) {};
        machine_ = std::make_unique<machine::Machine>(options, &heard_, &input_);
        schedule_ = std::make_unique<Schedule>(*machine_);
        machine_->set_driver(schedule_.get());
        platform::install(machine_.get());
        SetUpEditState(card);
        GraphMode(0x12);
        platform::pc().mouse_reset();
    }

    void SetUpEditState(machine::CardModel card)
    {
        ResetEditState();  // frees the buffer of the previous start
        ES.VOCp = static_cast<uint8_t*>(std::malloc(EditBytes));  // exactly its size, as the program's
        std::fill(ES.VOCp, ES.VOCp + EditBytes, Untouched);
        ES.VOClength = EditBytes;
        ES.Zoom[1][0] = EditBytes;
        ES.SB_Port = 0x220;
        ES.SB_RESET_Port = 0x226;
        ES.SB_READ_DATA_Port = 0x22A;
        ES.SB_WRITE_COMM_Port = 0x22C;
        ES.SB_DATA_AVAI_Port = 0x22E;
        ES.SB_MIX_REG_Port = 0x224;
        ES.SB_MIX_DATA_Port = 0x225;
        ES.ADPort = AdPort;
        SetDmaChannel(1);
        DMABlockinfo();
        ES.INsound = card == machine::CardModel::Sb1 ? DeviceSB1 : card == machine::CardModel::Sb2 ? DeviceSB2 : DeviceSBPro;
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
        input_.signal = [step_ns](int64_t t_ns, machine::AudioChannel) {
            return static_cast<uint8_t>(t_ns / step_ns % 251);
        };
    }

    uint32_t DmaBlock() const { return ES.Point - platform::LowMemoryWindowBase; }
    void WriteDmaBlock(uint32_t offset, const std::vector<uint8_t>& bytes)
    {
        platform::pc().low_write(DmaBlock() + offset, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }

    static std::vector<uint8_t> Bytes(uint32_t from, uint32_t to) { return std::vector<uint8_t>(ES.VOCp + from, ES.VOCp + to); }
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

    void CtrlAt(double ms, bool down = true)
    {
        schedule_->at_ms(ms, [this, down] { machine_->post_key(machine::PcKey::LeftCtrl, down); });
    }
    void ButtonsAt(double ms, uint8_t buttons)
    {
        schedule_->at_ms(ms, [this, buttons] { machine_->post_mouse_buttons(buttons); });
    }
    double NowMs() const { return machine_->clock().now_ns() / 1e6; }
    uint8_t Pixel(int x, int y) { return machine_->vga().pixel(x, y); }
    std::string Fact(const std::string& name) const
    {
        machine::Facts facts;
        machine_->hardware_facts(facts);
        for (const auto& [key, value] : facts)
            if (key == name) return value;
        return "(missing)";
    }

    std::filesystem::path dir_;
    SampleLog heard_;
    ChosenInput input_;
    std::unique_ptr<machine::Machine> machine_;
    std::unique_ptr<Schedule> schedule_;
};
