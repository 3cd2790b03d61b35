// A SoundBlaster Pro machine in virtual time, set up as initialisation
// leaves it (absolute DSP ports, DMA channel 1 and block, screen in mode
// 12h, edit and clip buffers of exact size), with every sample that reaches
// a DAC recorded and input scheduled at chosen moments of machine time.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "machine/audio.h"
#include "machine/machine.h"
#include "machine/pit.h"
#include "machine/sound/sound_hardware.h"
#include "machine/vga.h"
#include "platform/pc.h"
#include "sound/dma_block.h"
#include "sound/dsp_access.h"
#include "state/device_codes.h"
#include "state/edit_state.h"
#include "tests/machine/fact.h"
#include "tests/sound/sound_ports.h"
#include "ui/vga_draw.h"

struct HeardSample {
    int64_t t_ns;
    machine::AudioChannel channel;
    uint8_t value;
};

class SampleLog : public machine::AudioOut {
public:
    void sample(int64_t t_ns, machine::AudioChannel channel, uint8_t value, float) override
    {
        samples.push_back({t_ns, channel, value});
    }
    std::vector<uint8_t> values() const
    {
        std::vector<uint8_t> v;
        for (const HeardSample& s : samples) v.push_back(s.value);
        return v;
    }
    std::vector<HeardSample> samples;
};

// Runs actions once machine time has reached their moment.
class Schedule : public machine::Driver {
public:
    explicit Schedule(machine::Machine& machine)
        : machine_(machine)
    {
    }
    void at_ms(double ms, std::function<void()> action)
    {
        actions_.emplace(static_cast<int64_t>(ms * 1e6), std::move(action));
        arm();
    }
    void on_input_poll() override { on_deadline(); }
    void on_deadline() override
    {
        const int64_t now = machine_.clock().now_ns();
        while (!actions_.empty() && actions_.begin()->first <= now) {
            auto action = std::move(actions_.begin()->second);
            actions_.erase(actions_.begin());
            action();
        }
        arm();
    }

private:
    void arm()
    {
        if (!actions_.empty()) machine_.set_deadline(actions_.begin()->first);
    }
    machine::Machine& machine_;
    std::multimap<int64_t, std::function<void()>> actions_;
};

// What the playback and recording fixtures share: the machine in its own
// folder, installed as the program's PC, input at chosen moments, and the
// SoundBlaster ports, DMA channel 1 and block as initialisation sets them.
class EngineTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ResetEditState();
        platform::install(nullptr);
        machine_.reset();
        std::filesystem::remove_all(dir_);
    }

    // A virtual-time machine in a fresh folder named after the test.
    void OpenMachine(machine::Options options, machine::AudioOut* out, machine::AudioIn* in)
    {
        if (machine_) TearDown();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path()
            / ("sondax_engine_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        options.virtual_time = true;
        options.start_directory = dir_.string();
        options.console = [](const std::string&) {};
        machine_ = std::make_unique<machine::Machine>(options, out, in);
        schedule_ = std::make_unique<Schedule>(*machine_);
        machine_->set_driver(schedule_.get());
        platform::install(machine_.get());
    }

    static uint8_t DeviceOf(machine::CardModel card)
    {
        return card == machine::CardModel::Sb1 ? DeviceSB1 : card == machine::CardModel::Sb2 ? DeviceSB2 : DeviceSBPro;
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

    std::string Fact(const std::string& name) const { return FactOf(*machine_, name); }

    std::filesystem::path dir_;
    std::unique_ptr<machine::Machine> machine_;
    std::unique_ptr<Schedule> schedule_;
};

class PlaybackTest : public EngineTest {
protected:
    static constexpr uint32_t EditBytes = 200000;
    static constexpr uint32_t ClipBytes = 5000;
    static constexpr uint16_t DaPort = 0x378;

    void SetUp() override { Start(machine::CardModel::SbPro); }

    void Start(machine::CardModel card)
    {
        machine::Options options;
        options.card = card;
        options.da_port = DaPort;
        log_ = SampleLog();
        OpenMachine(options, &log_, nullptr);
        SetUpEditState(card);
        GraphMode(0x12);
        platform::pc().mouse_reset();
    }

    void SetUpEditState(machine::CardModel card)
    {
        ResetEditState();  // frees the buffers of the previous start
        ES.VOCp = Allocate(EditBytes);
        ES.VOClength = EditBytes;
        ES.VOClast = EditBytes;
        ES.BUFp = Allocate(ClipBytes);
        ES.BUFlength = ClipBytes;
        ES.Zoom[1][0] = EditBytes;
        SetSoundBlasterPorts();
        ES.DAPort = DaPort;
        ES.OUTsound = DeviceOf(card);
        ES.OutDMA = 1;
        ES.ColorDif = 2;
    }

    // Buffers of exactly their size, owned by the edit state as the
    // program's are; silence to begin with.
    static uint8_t* Allocate(uint32_t bytes)
    {
        auto* buffer = static_cast<uint8_t*>(std::malloc(bytes));
        std::fill(buffer, buffer + bytes, 127);
        return buffer;
    }

    // A ramp that never repeats within 251 bytes.
    static void FillRamp(uint8_t* buffer, uint32_t from, uint32_t to)
    {
        for (uint32_t i = from; i < to; ++i) buffer[i] = static_cast<uint8_t>(i % 251);
    }
    static void FillRamp(uint32_t from, uint32_t to) { FillRamp(ES.VOCp, from, to); }

    static std::vector<uint8_t> Bytes(const uint8_t* buffer, uint32_t from, uint32_t to)
    {
        return std::vector<uint8_t>(buffer + from, buffer + to);
    }
    static std::vector<uint8_t> Bytes(uint32_t from, uint32_t to) { return Bytes(ES.VOCp, from, to); }

    // Time between consecutive samples in PC-timer ticks.
    std::vector<double> SpacingTicks() const
    {
        std::vector<double> ticks;
        for (size_t i = 1; i < log_.samples.size(); ++i)
            ticks.push_back((log_.samples[i].t_ns - log_.samples[i - 1].t_ns) * machine::Pit::PitHz / 1e9);
        return ticks;
    }

    void ScrollLockAt(double ms)
    {
        schedule_->at_ms(ms, [this] {
            machine_->post_key(machine::PcKey::ScrollLock, true);
            machine_->post_key(machine::PcKey::ScrollLock, false);
        });
    }
    // Colour of a pixel, also in the rows below the visible screen.
    uint8_t Pixel(int x, int y)
    {
        const int offset = y * 80 + x / 8;
        uint8_t colour = 0;
        for (int k = 0; k < 4; ++k)
            if (machine_->vga().plane(k)[offset] & (0x80 >> (x % 8))) colour |= static_cast<uint8_t>(1 << k);
        return colour;
    }

    SampleLog log_;
};
