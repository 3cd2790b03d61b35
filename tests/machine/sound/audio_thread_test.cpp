// The card driven from a second thread in real time, as the window host's
// audio thread drives it: once the program's thread has started a DMA
// block and then does nothing, the other thread's looks move every byte at
// the card's rate, to the DAC or from the input into the block.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/machine/sound/sound_rig.h"

using sound_test::BlockAddress;
using sound_test::FunctionIn;
using sound_test::RecordingOut;

namespace {

constexpr uint16_t Base = 0x220;
constexpr uint8_t TimeConstant = 156;  // 100 us a byte
constexpr uint32_t Bytes = 1000;       // 100 ms of sound
constexpr auto LookEvery = std::chrono::milliseconds(2);

uint8_t pattern(uint32_t i) { return static_cast<uint8_t>(i * 13 + 5); }

// A machine in real time whose card another thread looks at every 2 ms
// while the fixture lives.
class AudioThread : public ::testing::Test {
protected:
    AudioThread()
        : clock(machine::Clock::Mode::Real),
          in([](int64_t t_ns, machine::AudioChannel) { return static_cast<uint8_t>(t_ns / 100'000); })
    {
        machine::Options options;
        options.card = machine::CardModel::Sb2;  // no mixer: the input is stored unfiltered
        hw = std::make_unique<machine::SoundHardware>(options, clock, bus, memory, &out, &in);
        hw->share_with_audio_thread();
        looker = std::thread([this] {
            while (!stop.load()) {
                hw->catch_up();
                std::this_thread::sleep_for(LookEvery);
            }
        });
    }
    ~AudioThread() override { end_looks(); }

    void end_looks()
    {
        stop.store(true);
        if (looker.joinable()) looker.join();
    }

    // The program's side: a port access brings the card up to the clock first.
    void port_out(uint16_t port, uint8_t value)
    {
        hw->catch_up();
        bus.write(port, value);
    }
    uint8_t port_in(uint16_t port)
    {
        hw->catch_up();
        return bus.read(port);
    }
    void dsp_write(uint8_t value)
    {
        while (port_in(Base + 0xC) & 0x80) {
        }
        port_out(Base + 0xC, value);
    }

    // Channel 1 for one block of Bytes, then the DSP's single-cycle command.
    void start_block(bool output)
    {
        const uint16_t count = Bytes - 1;
        port_out(0x0A, 5);
        port_out(0x0C, 0);
        port_out(0x0B, output ? 0x49 : 0x45);
        port_out(0x02, static_cast<uint8_t>(BlockAddress));
        port_out(0x02, static_cast<uint8_t>(BlockAddress >> 8));
        port_out(0x83, static_cast<uint8_t>(BlockAddress >> 16));
        port_out(0x03, static_cast<uint8_t>(count));
        port_out(0x03, static_cast<uint8_t>(count >> 8));
        port_out(0x0A, 1);
        dsp_write(0x40);
        dsp_write(TimeConstant);
        dsp_write(output ? 0x14 : 0x24);
        dsp_write(static_cast<uint8_t>(count));
        dsp_write(static_cast<uint8_t>(count >> 8));
    }

    machine::Clock clock;
    machine::PortBus bus;
    machine::Memory memory;
    RecordingOut out;
    FunctionIn in;
    std::unique_ptr<machine::SoundHardware> hw;
    std::atomic<bool> stop{false};
    std::thread looker;
};

TEST_F(AudioThread, PlaysTheBlockWhileTheProgramsThreadIsStill)
{
    std::vector<uint8_t> block(Bytes);
    for (uint32_t i = 0; i < Bytes; ++i) block[i] = pattern(i);
    hw->write_memory(BlockAddress, block.data(), Bytes);
    start_block(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));  // the program's thread held still
    end_looks();
    ASSERT_EQ(out.heard.size(), Bytes);
    for (uint32_t i = 0; i < Bytes; ++i) {
        ASSERT_EQ(out.heard[i].value, pattern(i)) << i;
        if (i > 0) {
            ASSERT_EQ(out.heard[i].t_ns - out.heard[i - 1].t_ns, 100'000) << i;
        }
    }
    EXPECT_TRUE(hw->irq_pending());
}

TEST_F(AudioThread, RecordsEveryInputSampleWhileTheProgramsThreadIsStill)
{
    start_block(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    end_looks();
    ASSERT_TRUE(hw->irq_pending());
    std::vector<uint8_t> block(Bytes);
    hw->read_memory(block.data(), BlockAddress, Bytes);
    // One input sample every 100 us: the card's byte i is the input's i-th.
    for (uint32_t i = 1; i < Bytes; ++i) ASSERT_EQ(block[i], static_cast<uint8_t>(block[i - 1] + 1)) << i;
}

}  // namespace
