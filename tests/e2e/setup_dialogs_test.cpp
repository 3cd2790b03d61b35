// The setup dialog, the sound-device dialog and the help screen through the
// real executable, headless: the press rules of both dialogs with the edit
// state and the card's mixer registers in state dumps, the card search
// against the emulated card, recording and playback with the devices chosen
// in the dialog, and the ways the help screen closes.
#include "tests/e2e/record_fixture.h"

namespace e2e {
namespace {

// Panel buttons that open the dialogs, and the dialogs' OK button.
const std::string OpenSetup = "click 60 280\n";
const std::string OpenSound = "click 570 280\n";
const std::string PressOk = "click 200 210\n";

// Text row r of a dialog is y = 16 r .. 16 r + 15; these are its middles.
std::string Press(int x, int row) { return "click " + std::to_string(x) + " " + std::to_string(16 * row + 8) + "\n"; }
constexpr int LeftOptions = 320;  // the mixer options of the setup dialog, and the device names
constexpr int OnColumn = 500;     // left of x = 528: on
constexpr int OffColumn = 560;
constexpr int CpuWord = 190, DmaWord = 235;

class DialogRun : public RecordRun {
protected:
    // Both devices and their transfer, at 10000 Hz with the converters at 300h and 378h.
    void devices(const std::string& in, const std::string& out, const std::string& extra = "")
    {
        // The first of two equal keys counts: the extra settings go first.
        write("SONDAX.INI",
              extra + "EditSize=20000\nBufferSize=1000\nDrive=c:\nINSoundCard=" + in + "\nOUTSoundCard=" + out
                  + "\nSB-DMAChannel=1\nINPortAdress=300\nOUTPortAdress=378\nSampleRate=10000\n");
    }

    Dump run_and_dump(const std::string& script, const std::string& args = "")
    {
        const Outcome o = run_script(script + "dump d.txt\n", args);
        EXPECT_EQ(o.code, 0) << o.err;
        return dump("d.txt");
    }

    // A DMA playback of `length` bytes plays each of them, a byte every
    // 100 us (the card's time constant at 10000 Hz).
    static void ExpectDmaPlayback(const std::vector<TraceLine>& lines, uint32_t length)
    {
        EXPECT_EQ(lines.size(), length) << "a DMA pass plays every byte of its range";
        for (size_t i = 1; i < lines.size(); ++i) ASSERT_EQ(lines[i].us - lines[i - 1].us, 100) << i;
    }

    // The edit state part of a dump: no hw. facts (the pointer moves).
    Dump state(const std::string& name) const
    {
        Dump d = dump(name);
        std::erase_if(d, [](const auto& field) { return field.first.rfind("hw.", 0) == 0; });
        return d;
    }
};

TEST_F(DialogRun, SetupOptionsChangeTheMixerSettingsAndTheCardAtEachPress)
{
    devices("SoundBlasterPro", "SoundBlasterPro");
    struct Step {
        int row;
        const char* adc;   // ES.ADC and mixer register 0Ch after the press
        const char* adc1;  // ES.ADC1 and register 0Eh
    } steps[] = {
        {2, "19", "17"},   // CD: source bits 01
        {3, "23", "17"},   // line-in: 11
        {5, "31", "17"},   // high band
        {9, "63", "17"},   // input filter off
        {11, "63", "49"},  // output filter off
        {1, "57", "49"},   // microphone: 00
        {6, "49", "49"},   // low band
        {8, "17", "49"},   // input filter on
        {10, "17", "17"},  // output filter on
    };
    std::string script = OpenSetup;
    for (size_t i = 0; i < std::size(steps); ++i) {
        script += Press(LeftOptions, steps[i].row) + "dump " + std::to_string(i) + "\n";
    }
    ASSERT_EQ(run_script(script + PressOk).code, 0);
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].row);
        Dump d = dump(std::to_string(i));
        EXPECT_EQ(d["ADC"], steps[i].adc);
        EXPECT_EQ(d["hw.mixer[0x0C]"], steps[i].adc);
        EXPECT_EQ(d["ADC1"], steps[i].adc1);
        EXPECT_EQ(d["hw.mixer[0x0E]"], steps[i].adc1);
    }
}

// Stereo playback leaves the stereo bit in register 0Eh and the s key does
// not touch the mixer, so the card differs from ES.ADC1 until a press sends it.
TEST_F(DialogRun, APressOnAnEmptyRowOfTheMixerColumnStillSendsTheMixer)
{
    const std::string StereoPlayed = "key s\nkey Enter\nkey s\n";
    for (int row : {4, 7}) {
        SCOPED_TRACE(row);
        devices("SoundBlasterPro", "SoundBlasterPro");
        const Outcome o = run_script(StereoPlayed + "dump before.txt\n" + OpenSetup + Press(OffColumn, 3)
                                     + "dump right.txt\n" + Press(LeftOptions, row) + "dump left.txt\n" + PressOk);
        ASSERT_EQ(o.code, 0) << o.err;
        EXPECT_EQ(dump("before.txt")["hw.mixer[0x0E]"], "19") << "ADC1 17 with the stereo bit";
        EXPECT_EQ(dump("right.txt")["hw.mixer[0x0E]"], "19") << "the right column sends nothing";
        EXPECT_EQ(dump("right.txt")["DispScope"], "0");
        Dump left = dump("left.txt");
        EXPECT_EQ(left["hw.mixer[0x0E]"], "17");
        EXPECT_EQ(left["ADC1"], "17");
        EXPECT_EQ(left["ADC"], "17");
    }
}

TEST_F(DialogRun, EveryPressLeftOfTheOffColumnSwitchesOn)
{
    devices("SoundBlasterPro", "SoundBlasterPro", "Scope=aus\n");
    const Dump d = run_and_dump(OpenSetup + Press(200, 1) + "dump input-select.txt\n" + Press(OnColumn, 3)
                                + Press(OnColumn, 5) + Press(OnColumn, 7) + Press(OnColumn, 9) + Press(OnColumn, 11)
                                + "dump on.txt\n" + Press(OffColumn, 1) + Press(OffColumn, 3) + Press(OffColumn, 5)
                                + Press(OffColumn, 7) + Press(OffColumn, 9) + Press(OffColumn, 11) + PressOk);
    EXPECT_EQ(dump("input-select.txt")["Stereo"], "1") << "a press on the label \"Input-Select:\"";
    Dump on = dump("on.txt");
    for (const char* field : {"Stereo", "DispScope", "FullOszi", "DispCurrent", "Ton", "Sek"}) {
        EXPECT_EQ(on[field], "1") << field;
        EXPECT_EQ(d.at(field), "0") << field;
    }
    EXPECT_EQ(d.at("ADC"), on["ADC"]) << "the right column leaves the mixer settings";
}

TEST_F(DialogRun, StereoWithAProInputKeepsTheRateAt22000)
{
    struct {
        const char* in;
        const char* rate;
        const char* after;
    } cases[] = {
        {"SoundBlasterPro", "44100", "22000"}, {"SoundBlasterPro", "22001", "22000"},
        {"SoundBlasterPro", "22000", "22000"}, {"SoundBlasterPro", "8000", "8000"},
        {"SoundBlaster_V1", "44100", "44100"}, {"SoundBlaster_V2", "44100", "44100"},
        {"A/D-Wandler", "44100", "44100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.in) + " at " + c.rate);
        devices(c.in, "SoundBlasterPro", std::string("SampleRate=") + c.rate + "\n");
        const Dump d = run_and_dump(OpenSetup + Press(OnColumn, 1) + PressOk);
        EXPECT_EQ(d.at("Stereo"), "1");
        EXPECT_EQ(d.at("PlaySpeed"), c.after);
    }
}

TEST_F(DialogRun, OkOnTheFirstPressChangesNothingAndRedrawsTheView)
{
    for (const std::string& open : {OpenSetup, OpenSound}) {
        SCOPED_TRACE(open);
        devices("SoundBlasterPro", "SoundBlasterPro");
        const Outcome o
            = run_script("dump before.txt\nscreenshot before.png\n" + open + "dump open.txt\nscreenshot open.png\n"
                         + PressOk + "dump after.txt\nscreenshot after.png\n");
        ASSERT_EQ(o.code, 0) << o.err;
        EXPECT_EQ(state("after.txt"), state("before.txt"));
        EXPECT_EQ(dump("after.txt")["hw.mixer[0x0C]"], dump("before.txt")["hw.mixer[0x0C]"]);
        EXPECT_EQ(dump("after.txt")["hw.mouse.range"], "0,0,639,479");
        EXPECT_EQ(dump("open.txt")["hw.mouse.range"], open == OpenSetup ? "161,6,594,240" : "161,6,443,240");
        EXPECT_NE(read("open.png"), read("before.png"));
        EXPECT_EQ(read("after.png"), read("before.png"));
    }
}

TEST_F(DialogRun, ThePortConvertersForceProcessorTransfer)
{
    devices("SoundBlasterPro", "SoundBlasterPro", "InputTransfer=DMA\nOutputTransfer=DMA\n");
    run_and_dump(OpenSound + Press(LeftOptions, 2) + Press(LeftOptions, 8) + "dump converters.txt\n" + Press(DmaWord, 3)
                 + Press(DmaWord, 9) + "dump dma-pressed.txt\n" + Press(LeftOptions, 4) + Press(LeftOptions, 10)
                 + Press(DmaWord, 3) + Press(DmaWord, 9) + "dump cards.txt\n" + Press(CpuWord, 2) + Press(CpuWord, 8)
                 + PressOk);
    for (const char* name : {"converters.txt", "dma-pressed.txt"}) {
        SCOPED_TRACE(name);
        Dump d = dump(name);
        EXPECT_EQ(d["INsound"], "1");
        EXPECT_EQ(d["OUTsound"], "1");
        EXPECT_EQ(d["InpDMA"], "0");
        EXPECT_EQ(d["OutDMA"], "0");
    }
    Dump cards = dump("cards.txt");
    EXPECT_EQ(cards["INsound"], "3");
    EXPECT_EQ(cards["OUTsound"], "3");
    EXPECT_EQ(cards["InpDMA"], "1");
    EXPECT_EQ(cards["OutDMA"], "1");
    Dump d = dump("d.txt");
    EXPECT_EQ(d["InpDMA"], "0") << "the CPU word's upper row";
    EXPECT_EQ(d["OutDMA"], "0");
}

// The search starts from the port offsets at 210h and stops after 260h.
TEST_F(DialogRun, WithoutACardTheSoundBlasterChoiceIsUndone)
{
    devices("none", "none");
    const Dump d = run_and_dump(OpenSound + Press(LeftOptions, 3) + "dump in.txt\n" + Press(LeftOptions, 10)
                                    + "dump out.txt\n" + Press(LeftOptions, 5) + PressOk,
                                "--card none");
    EXPECT_EQ(dump("in.txt")["INsound"], "0");
    EXPECT_EQ(dump("out.txt")["OUTsound"], "0");
    EXPECT_EQ(d.at("INsound"), "0");
    EXPECT_EQ(d.at("SB_Port"), std::to_string(0x270));
    EXPECT_EQ(d.at("SB_RESET_Port"), std::to_string(0x276));
    EXPECT_EQ(d.at("SB_READ_DATA_Port"), std::to_string(0x27A));
    EXPECT_EQ(d.at("SB_WRITE_COMM_Port"), "12");
    EXPECT_EQ(d.at("SB_DATA_AVAI_Port"), "14");
    EXPECT_EQ(d.at("SB_MIX_REG_Port"), "4");
    EXPECT_EQ(d.at("SB_MIX_DATA_Port"), "5");
}

// Each model at a base port and DMA channel of its own: the search finds it
// there, and a DMA playback through the chosen card plays the area.
TEST_F(DialogRun, TheSearchFindsTheMachinesCardAtItsPortAndChannel)
{
    struct {
        const char* card;
        int base;
        int channel;
        int row;  // output row chosen
    } cases[] = {{"sb1", 0x240, 3, 9}, {"sb2", 0x210, 1, 11}, {"sbpro", 0x260, 0, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        devices("none", "none", "OutputTransfer=DMA\nSB-DMAChannel=" + std::to_string(c.channel) + "\n");
        char base[8];
        std::snprintf(base, sizeof base, "%x", c.base);
        std::filesystem::remove(folder / "trace.txt");
        const std::string args = std::string("--card ") + c.card + " --sb-base " + base + " --sb-dma "
            + std::to_string(c.channel) + " --audio-trace trace.txt";
        const Dump d = run_and_dump(OpenSound + Press(LeftOptions, c.row) + PressOk + "dump chosen.txt\n"
                                        + "move 10 100\ndown left\nmove 200 100\nup left\nkey Enter\n",
                                    args);
        Dump chosen = dump("chosen.txt");
        EXPECT_EQ(chosen["OUTsound"], std::to_string(c.row - 7));
        EXPECT_EQ(chosen["hw.card"], c.card);
        EXPECT_EQ(chosen["SB_Port"], std::to_string(c.base));
        EXPECT_EQ(chosen["SB_RESET_Port"], std::to_string(c.base + 0x06));
        EXPECT_EQ(chosen["SB_READ_DATA_Port"], std::to_string(c.base + 0x0A));
        EXPECT_EQ(chosen["SB_WRITE_COMM_Port"], std::to_string(c.base + 0x0C));
        EXPECT_EQ(chosen["SB_DATA_AVAI_Port"], std::to_string(c.base + 0x0E));
        EXPECT_EQ(chosen["SB_MIX_REG_Port"], std::to_string(c.base + 0x04));
        EXPECT_EQ(chosen["SB_MIX_DATA_Port"], std::to_string(c.base + 0x05));
        EXPECT_EQ(chosen["hw.speaker"], "1");
        ExpectDmaPlayback(trace("trace.txt"), number(d, "Auss1") - number(d, "Auss0"));
    }
}

// Record all of the 20000-byte buffer from a ramp, then play it all.
const std::string RecordAndPlay = "key shift+Tab\ndump-buffer rec.bin\nkey Space\n";

TEST_F(DialogRun, RecordingAndPlaybackUseTheCardAndDmaChosenInTheDialog)
{
    devices("A/D-Wandler", "D/A-Wandler", "InputTransfer=CPU\nOutputTransfer=CPU\nRec-Filter=off\n");
    write_wav("in.wav", ramp_samples(10000, 60), 10000, 1);
    const Dump d = run_and_dump(OpenSound + Press(LeftOptions, 4) + Press(DmaWord, 3) + Press(LeftOptions, 9)
                                    + Press(DmaWord, 9) + PressOk + RecordAndPlay,
                                "--audio-in in.wav --audio-trace trace.txt");
    EXPECT_EQ(d.at("INsound"), "3");
    EXPECT_EQ(d.at("OUTsound"), "2");
    EXPECT_EQ(d.at("InpDMA"), "1");
    EXPECT_EQ(d.at("OutDMA"), "1");
    EXPECT_EQ(d.at("hw.mixer[0x0C]"), d.at("ADC")) << "the Pro found gets the input filter off";
    const std::vector<uint8_t> b = bytes("rec.bin");
    ASSERT_EQ(b.size(), 20000u);
    EXPECT_TRUE(ramp(b, 0, b.size())) << "a DMA recording stores the input from its first byte";
    const std::vector<TraceLine> lines = trace("trace.txt");
    ExpectDmaPlayback(lines, 20000);
    for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i].value, b[i]) << i;
}

// No card: the converters record and play by processor, and a SoundBlaster
// output choice on the way is undone.
TEST_F(DialogRun, RecordingAndPlaybackUseTheConvertersChosenInTheDialog)
{
    devices("none", "none");
    write_wav("in.wav", ramp_samples(10000, 60), 10000, 1);
    const Dump d = run_and_dump(OpenSound + Press(LeftOptions, 2) + Press(LeftOptions, 8) + Press(LeftOptions, 10)
                                    + PressOk + RecordAndPlay,
                                "--card none --audio-in in.wav --audio-trace trace.txt");
    EXPECT_EQ(d.at("INsound"), "1");
    EXPECT_EQ(d.at("OUTsound"), "1");
    const std::vector<uint8_t> b = bytes("rec.bin");
    ASSERT_EQ(b.size(), 20000u);
    uint32_t advance = 0;
    for (size_t i = 1; i < b.size(); ++i) advance += (b[i] - b[i - 1] + 251) % 251;
    EXPECT_NEAR(advance / 19999.0, 1.0, 0.03) << "the ramp from the first byte, a sample a timer period";
    const std::vector<TraceLine> lines = trace("trace.txt");
    ASSERT_EQ(lines.size(), 20000u) << "the processor plays every byte";
    for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i].value, b[i]) << i;
    for (size_t i = 1; i < lines.size(); ++i) ASSERT_NEAR(lines[i].us - lines[i - 1].us, 100, 2) << i;
}

TEST_F(DialogRun, HelpClosesByAKeyAndDropsOneMore)
{
    devices("SoundBlasterPro", "SoundBlasterPro");
    // x closes, s is dropped, b runs (time display).
    const Outcome o = run_script("screenshot before.png\nkey F1\nscreenshot help.png\nkey x &\nkey s &\nkey b\n"
                                 "dump d.txt\nkey B\nscreenshot after.png\n");
    ASSERT_EQ(o.code, 0) << o.err;
    Dump d = dump("d.txt");
    EXPECT_EQ(d["Stereo"], "0");
    EXPECT_EQ(d["Sek"], "1");
    EXPECT_EQ(d["ZoomNr"], "0");
    EXPECT_NE(read("help.png"), read("before.png"));
    EXPECT_EQ(read("after.png"), read("before.png"));
    // The first row is yellow (colour 14), the text below it white, both on
    // the box's colour.
    int width = 0, height = 0;
    const std::vector<uint32_t> help = screenshot("help.png", width, height);
    const auto count = [&help](int row, uint32_t colour) {
        int n = 0;
        for (int y = row * 16; y < row * 16 + 16; ++y)
            for (int x = 16; x < 600; ++x) n += help[static_cast<size_t>(y) * 640 + x] == colour;
        return n;
    };
    constexpr uint32_t Yellow = 0xFFFF55, White = 0xFFFFFF;
    EXPECT_GT(count(1, Yellow), 100);
    EXPECT_EQ(count(1, White), 0);
    EXPECT_EQ(count(1, 0x000000), 0) << "no black cells";
    EXPECT_GT(count(3, White), 100);
    EXPECT_EQ(count(3, Yellow), 0);
}

TEST_F(DialogRun, HelpClosesByTheMouseWithoutTouchingThePanelUnderIt)
{
    devices("SoundBlasterPro", "SoundBlasterPro");
    // Opened and closed on the panel: the opening press does not close it,
    // and the closing press on the setup button opens nothing.
    const Outcome o = run_script("dump before.txt\nscreenshot before.png\nclick 150 280\nscreenshot help.png\n"
                                 "click 60 280\ndump after.txt\nscreenshot after.png\n");
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_NE(read("help.png"), read("before.png"));
    EXPECT_EQ(read("after.png"), read("before.png"));
    EXPECT_EQ(state("after.txt"), state("before.txt"));
    EXPECT_EQ(dump("after.txt")["hw.mouse.range"], "0,0,639,479");
}

}  // namespace
}  // namespace e2e
