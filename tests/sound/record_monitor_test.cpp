// The input monitor: a running trace of the input until the left Ctrl key
// is held, nothing stored, the mouse ignored, the interrupt mask and the
// timer left alone.
#include "tests/sound/record_fixture.h"

namespace {

class RecordMonitorTest : public RecordTest {
protected:
    // Colour-11 dots in the waveform view at this moment.
    int TraceDots()
    {
        int dots = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 640; ++x) dots += Pixel(x, y) == 11;
        return dots;
    }
};

TEST_F(RecordMonitorTest, RunsUntilLeftCtrlAndTheMouseDoesNotStopIt)
{
    input_.signal = [](int64_t t_ns, machine::AudioChannel) { return static_cast<uint8_t>(t_ns / 7000 % 200 + 20); };
    for (const uint8_t device : {DeviceSBPro, DeviceSB1, DevicePort}) {
        SCOPED_TRACE(testing::Message() << "device " << int(device));
        ES.INsound = device;
        ES.OUTsound = device == DevicePort ? DevicePort : device;
        machine_->post_key(machine::PcKey::LeftCtrl, false);
        platform::outb(0x21, 0xB8);
        const uint32_t reload = machine_->pit().reload(0);
        input_.taken.clear();
        const double start_ms = NowMs();
        ButtonsAt(start_ms + 50, 1);
        ButtonsAt(start_ms + 60, 0);
        int dots = 0;
        std::string speaker;
        schedule_->at_ms(start_ms + 150, [&] {
            dots = TraceDots();
            speaker = Fact("hw.speaker");
        });
        CtrlAt(start_ms + 200);
        Oszi(0);
        ASSERT_GT(input_.taken.size(), 2 * 638u);
        const double last_ms = input_.taken.back().t_ns / 1e6 - start_ms;
        EXPECT_GE(last_ms, 200.0);
        EXPECT_LT(last_ms, 210.0) << "stopped within a sweep of the key";
        EXPECT_GT(dots, 600) << "one dot a column";
        if (device != DevicePort) {
            EXPECT_EQ(speaker, "0") << "switched off while monitoring";
        }
        EXPECT_EQ(Fact("hw.speaker"), "1");
        EXPECT_TRUE(All(0, EditBytes, Untouched));
        EXPECT_EQ(Fact("hw.pic.mask"), std::to_string(0xB8));
        EXPECT_EQ(machine_->pit().reload(0), reload);
        EXPECT_EQ(machine_->vga().map_mask(), AllPlanes);
        EXPECT_EQ(Pixel(639, 479), 0);
    }
}

// The V2 has no monitor; a held key ends a monitor before its first sample.
TEST_F(RecordMonitorTest, ReturnsAtOnceForAV2OrAHeldKey)
{
    ES.INsound = DeviceSB2;
    Oszi(0);
    EXPECT_TRUE(input_.taken.empty());
    ES.INsound = DeviceSBPro;
    machine_->post_key(machine::PcKey::LeftCtrl, true);
    machine_->apply_posted_input();
    Oszi(0);
    EXPECT_TRUE(input_.taken.empty());
}

}  // namespace
