// The program's SoundBlaster access layer against the emulated cards.
#include "state/device_codes.h"
#include "sound/dsp_access.h"
#include "sound/mixer_access.h"
#include "tests/core/core_fixture.h"

namespace {

class SbAccessTest : public CoreTest {
protected:
    // Detection as Init does it: the other four ports made absolute after.
    void FindCard()
    {
        ASSERT_EQ(SB_reset(), 1u);
        ES.SB_MIX_REG_Port += ES.SB_Port;
        ES.SB_MIX_DATA_Port += ES.SB_Port;
        ES.SB_WRITE_COMM_Port += ES.SB_Port;
        ES.SB_DATA_AVAI_Port += ES.SB_Port;
    }
};

TEST_F(SbAccessTest, DetectionScansFromTheLowestBase)
{
    struct {
        uint16_t base;
        uint32_t reset_port, read_port;
    } cases[] = {{0x210, 0x216, 0x21A}, {0x220, 0x226, 0x22A}, {0x260, 0x266, 0x26A}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        ResetEditState();
        StartMachine(machine::CardModel::SbPro, c.base);
        EXPECT_EQ(SB_reset(), 1u);
        EXPECT_EQ(ES.SB_Port, c.base);
        EXPECT_EQ(ES.SB_RESET_Port, c.reset_port);
        EXPECT_EQ(ES.SB_READ_DATA_Port, c.read_port);
        EXPECT_EQ(ES.SB_WRITE_COMM_Port, 0x0Cu);  // left to the caller
    }
}

TEST_F(SbAccessTest, NoCardAfterSixBases)
{
    StartMachine(machine::CardModel::None);
    const int64_t start = machine_->clock().now_us();
    EXPECT_EQ(SB_reset(), 0u);
    EXPECT_EQ(ES.SB_Port, 0x270u);
    EXPECT_EQ(ES.SB_RESET_Port, 0x276u);
    EXPECT_EQ(ES.SB_READ_DATA_Port, 0x27Au);
    // Six handshakes of 15000 reads each, one bus cycle a read.
    EXPECT_GE(machine_->clock().now_us() - start, 6 * 15000);
}

TEST_F(SbAccessTest, VersionOfEachModel)
{
    struct {
        machine::CardModel card;
        uint32_t version;
    } cases[]
        = {{machine::CardModel::Sb1, 0x0105}, {machine::CardModel::Sb2, 0x0201}, {machine::CardModel::SbPro, 0x0302}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        ResetEditState();
        StartMachine(c.card);
        FindCard();
        EXPECT_EQ(SB_getVersion(), c.version);
        // A ready byte still waiting from a reset does not disturb the query.
        platform::outb(static_cast<uint16_t>(ES.SB_RESET_Port), 1);
        platform::delay_us(3);
        platform::outb(static_cast<uint16_t>(ES.SB_RESET_Port), 0);
        platform::delay_us(1000);
        EXPECT_EQ(SB_getVersion(), c.version);
    }
}

TEST_F(SbAccessTest, SilentDspCannotHangTheProgram)
{
    StartMachine(machine::CardModel::None);
    ES.SB_WRITE_COMM_Port = 0x22C;  // nothing answers there: every read is FFh
    ES.SB_DATA_AVAI_Port = 0x22E;
    ES.SB_READ_DATA_Port = 0x22A;
    const int64_t start = machine_->clock().now_us();
    Send_SBComm(DspSpeakerOn);
    EXPECT_EQ(SB_in(), 0xFFu);
    EXPECT_EQ(SB_getVersion(), 0xFFFFu);
    // Each wait gave up after about a tenth of a second of bus cycles.
    EXPECT_LT(machine_->clock().now_us() - start, 1'000'000);
}

TEST_F(SbAccessTest, SetVolWritesAndReadsTheMixer)
{
    StartMachine(machine::CardModel::SbPro);
    FindCard();
    ES.MasterVOLl = 12, ES.MasterVOLr = 3;
    ES.VOCVOLl = 1, ES.VOCVOLr = 2;
    ES.LineVOLl = 4, ES.LineVOLr = 5;
    ES.CDVOL = 9;
    ES.MicVOL = 9;
    ES.ADC = 0x17;
    ES.ADC1 = 0x31;
    SetVOL(0);
    EXPECT_EQ(Fact("hw.mixer[0x02]"), std::to_string(0xC3));
    EXPECT_EQ(Fact("hw.mixer[0x04]"), std::to_string(0x12));
    EXPECT_EQ(Fact("hw.mixer[0x2E]"), std::to_string(0x45));
    EXPECT_EQ(Fact("hw.mixer[0x08]"), std::to_string(0x99));
    EXPECT_EQ(Fact("hw.mixer[0x0A]"), "4");
    EXPECT_EQ(Fact("hw.mixer[0x0C]"), std::to_string(0x17));
    EXPECT_EQ(Fact("hw.mixer[0x0E]"), std::to_string(0x31));

    SetMixPort(MixMasterReg2, 0x5A);  // what the master slider writes
    SetVOL(1);
    EXPECT_EQ(ES.MasterVOLr, 0xAu);  // low nibble of 32h
    EXPECT_EQ(ES.MasterVOLl, 0xCu);  // high nibble of 02h
    EXPECT_EQ(ES.VOCVOLl * 16 + ES.VOCVOLr, 0x12u);
    EXPECT_EQ(ES.LineVOLl * 16 + ES.LineVOLr, 0x45u);
    EXPECT_EQ(ES.CDVOL, 9u);
    EXPECT_EQ(ES.MicVOL, 8u);  // the card kept half of 9
    EXPECT_EQ(ES.ADC, 0x17u);
    EXPECT_EQ(ES.ADC1, 0x31u);
}

TEST_F(SbAccessTest, SpeakerOnlyForVersionOneAndPro)
{
    struct {
        uint8_t in, out;
        const char* speaker;
    } cases[] = {{DeviceSBPro, DeviceNone, "1"},
                 {DeviceNone, DeviceSB1, "1"},
                 {DeviceSB2, DeviceSB2, "0"},
                 {DevicePort, DevicePort, "0"}};
    for (const auto& c : cases) {
        ResetEditState();
        StartMachine(machine::CardModel::SbPro);
        FindCard();
        SB_speaker(0);
        ES.INsound = c.in;
        ES.OUTsound = c.out;
        speaker(1);
        EXPECT_EQ(Fact("hw.speaker"), c.speaker) << int(c.in) << "," << int(c.out);
    }
}

}  // namespace
