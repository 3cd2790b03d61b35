// Init on a machine in virtual time: settings, buffers, marks and the
// SoundBlaster set-up.
#include <cstdio>
#include <functional>
#include <string>

#include "core/init.h"
#include "core/init_steps.h"
#include "platform/pc.h"
#include "sound/dma_block.h"
#include "sound/mixer_access.h"
#include "state/device_codes.h"
#include "tests/core/core_fixture.h"

namespace {

// The smallest file Init accepts, without a sound card.
const std::string MinimalIni = "EditSize=2000\nBufferSize=1000\nDrive=d:\nINSoundCard=none\nOUTSoundCard=none\n";

// Reads the whole file as raw bytes, so the settings file shipped in the source tree is copied to
// drive C: byte for byte.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class InitTest : public CoreTest {
protected:
    int RunInit()
    {
        // Returns -1 when Init comes back normally, or the code Init ended the program with
        // through platform::ProgramExit.
        return ExitCodeOf([] { Init(); });
    }
};

// One setting check: text put before the minimal file, a reader run after Init, and the value it
// must give. A bool from the reader compares as 1 or 0.
struct SettingCase {
    const char* lines;  // put in front of the minimal file
    std::function<int64_t()> field;
    int64_t expected;
};

class InitSettingsTest : public InitTest {
protected:
    // Init on the minimal file with each case's lines in front.
    void Check(std::initializer_list<SettingCase> cases)
    {
        // A single machine without a card serves every case; each case resets the edit state and
        // rewrites SONDAX.INI, so no value carries over from the case before.
        StartMachine(machine::CardModel::None);
        for (const SettingCase& c : cases) {
            SCOPED_TRACE(c.lines);
            ResetEditState();
            WriteFile("SONDAX.INI", std::string(c.lines) + MinimalIni);
            // Init must return and not end the program; on failure the console text shows which
            // message ended it.
            ASSERT_EQ(RunInit(), -1) << console_;
            EXPECT_EQ(c.field(), c.expected);
        }
    }
};

TEST_F(InitSettingsTest, AsTheKeyFinderSeesThem)
{
    // Each expectation pins the key search as it behaves. A key is found inside a comment line,
    // the first match in the file wins over the minimal file's own line, the drive keeps three
    // characters, and spaces around '=' hide the key. A doubled first letter hides Repeat, and a
    // changed last letter is still found for Repeat but not for SampleRate. A rate from the file
    // changes PlaySpeed but leaves defPlaySpeed at 12000.
    Check({
        {"; the Drive letter\n", [] { return std::string(ES.Drive) == "let"; }, 1},
        {"Drive=abcdef\n", [] { return std::string(ES.Drive) == "abc"; }, 1},
        {"RepeaX=yes\n", [] { return ES.Repeat; }, 1},
        {"Repeat=yes\n", [] { return ES.Repeat; }, 1},
        {"Repeat = yes\n", [] { return ES.Repeat; }, 0},
        {"RRepeat=yes\n", [] { return ES.Repeat; }, 0},
        {"SampleRate=8000\n", [] { return ES.PlaySpeed; }, 8000},
        {"SampleRatX=8000\n", [] { return ES.PlaySpeed; }, 12000},
        {"SampleRate = 8000\n", [] { return ES.PlaySpeed; }, 12000},
        {"SampleRate=8000\n", [] { return ES.defPlaySpeed; }, 12000},
    });
}

TEST_F(InitSettingsTest, MixerSwitches)
{
    // Read together, the cases show ADC starting at 0x11. 0x3F is 0x11 + 0x20 (filter off) + 0x08
    // (high frequency) + 0x06 (Line-In). Only lower-case "o…" counts as on, so "ON" sets the
    // filter bit and gives 0x31. Two fields are packed into one number: 304 is Palette 3 and
    // CD-Volume 4.
    Check({
        {"Rec-Filter=o\n", [] { return ES.ADC; }, 0x11},
        {"Rec-Filter=on\n", [] { return ES.ADC; }, 0x11},
        {"Rec-Filter=ON\n", [] { return ES.ADC; }, 0x31},
        {"Play-Filter=off\n", [] { return ES.ADC1; }, 0x31},
        {"Rec-Freq=high\n", [] { return ES.ADC; }, 0x19},
        {"ADC-Channel=CD\n", [] { return ES.ADC; }, 0x13},
        {"ADC-Channel=Micro+CD+Line-In\n", [] { return ES.ADC; }, 0x17},
        {"ADC-Channel=Line-In\nRec-Filter=off\nRec-Freq=high\n", [] { return ES.ADC; }, 0x3F},
        {"Palette=3\nCD-Volume=4\n", [] { return ES.Pal * 100 + ES.CDVOL; }, 304},
        {"Master-Volume/left=1\nMaster-Volume/right=2\n", [] { return ES.MasterVOLl * 10 + ES.MasterVOLr; }, 12},
    });
}

TEST_F(InitSettingsTest, DisplayAndTransfer)
{
    // Only "aus" turns the scope off here; any other word such as "nix" leaves it at 1. Sek + Ton
    // is 2 only when both keys say yes.
    Check({
        {"Scope=aus\n", [] { return ES.DispScope; }, 0},
        {"Scope=nix\n", [] { return ES.DispScope; }, 1},
        {"InputTransfer=CPU\n", [] { return ES.InpDMA; }, 0},
        {"OutputTransfer=CPU\n", [] { return ES.OutDMA; }, 0},
        {"Stereo_sound=yes\n", [] { return ES.Stereo; }, 1},
        {"TimeDisplay=yes\nSoundOutput=yes\n", [] { return ES.Sek + ES.Ton; }, 2},
        {"EditSize=4096\n", [] { return ES.VOClength; }, 4096},
    });
}

// A size found without a number from 1 to 4,294,967,295 ends the start like a
// missing one; the largest size is taken whole.
TEST_F(InitTest, BufferSizesOutsideOneTo32BitsEndTheStart)
{
    // Each bad line, the exit code it must end Init with (3 for EditSize, 4 for BufferSize), and
    // the key the message must name.
    struct {
        const char* lines;
        int code;
        const char* key;
    } cases[] = {
        // clang-format off
        {"EditSize=abc\n", 3, "EditSize"},          {"EditSize=0\n", 3, "EditSize"},
        {"EditSize = 2000000\n", 3, "EditSize"},    {"EditSize=4294967296\n", 3, "EditSize"},
        {"EditSize=5000000000\n", 3, "EditSize"},   {"EditSize=-1\n", 3, "EditSize"},
        {"BufferSize=abc\n", 4, "BufferSize"},      {"BufferSize=0\n", 4, "BufferSize"},
        // clang-format on
        {"BufferSize=4294967296\n", 4, "BufferSize"},
    };
    StartMachine(machine::CardModel::None);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        ResetEditState();
        console_.clear();
        WriteFile("SONDAX.INI", c.lines + MinimalIni);
        EXPECT_EQ(RunInit(), c.code);
        EXPECT_EQ(console_, std::string("Angabe '") + c.key + "=' in SONDAX.INI ungültig, Programmabbruch !\n");
        // The edit buffer must not be allocated when the size is rejected.
        EXPECT_EQ(ES.VOCp, nullptr);
    }
    // The largest size is checked through ReadGeneralSettings alone, so only the settings are
    // read.
    ResetEditState();
    WriteFile("SONDAX.INI", "EditSize=1\nBufferSize=4294967295\n" + MinimalIni);
    // Cleared first, so 4294967295 can only have come from the file.
    ES.BUFlength = 0;
    // Opened through the machine's DOS file access, which finds the file in the temporary drive
    // C:.
    std::FILE* ini = platform::pc().dos_open("SONDAX.INI", "r");
    ASSERT_EQ(ExitCodeOf([&] { ReadGeneralSettings(ini); }), -1);
    std::fclose(ini);
    EXPECT_EQ(ES.VOClength, 1u);
    EXPECT_EQ(ES.BUFlength, 4294967295u);
}

// A number setting found with a number outside its range ends the start
// with code 4 (the DMA channel has its own message); a word that is no
// number keeps the field as it was. The ends of each range are taken.
TEST_F(InitTest, NumbersOutsideTheirRangeEndTheStart)
{
    // Each bad line and the key its message must name; every one must end Init with code 4.
    struct {
        const char* lines;
        const char* key;
    } bad[] = {
        // clang-format off
        {"SampleRate=0\n", "SampleRate"},             {"SampleRate=4294967296\n", "SampleRate"},
        {"SampleRate=-5\n", "SampleRate"},            {"SampleRate=99999999999999999999\n", "SampleRate"},
        {"Palette=-1\n", "Palette"},                  {"Palette=4294967296\n", "Palette"},
        {"VOC-Volume/right=16\n", "VOC-Volume/right"}, {"VOC-Volume/left=-1\n", "VOC-Volume/left"},
        {"LineInVolume/right=255\n", "LineInVolume/right"}, {"LineInVolume/left=17\n", "LineInVolume/left"},
        {"Micro-Volume=16\n", "Micro-Volume"},        {"CD-Volume=4294967311\n", "CD-Volume"},
        {"Master-Volume/right=16\n", "Master-Volume/right"}, {"Master-Volume/left=-16\n", "Master-Volume/left"},
        {"INPortAdress=10000\n", "INPortAdress"},     {"OUTPortAdress=-1\n", "OUTPortAdress"},
        // clang-format on
        {"Drive=", "Drive"},  // at the very end: no word follows
    };
    StartMachine(machine::CardModel::None);
    for (const auto& c : bad) {
        SCOPED_TRACE(c.lines);
        ResetEditState();
        console_.clear();
        std::string file = c.lines + MinimalIni;
        // The minimal file's Drive=d: line is taken out and "Drive=" goes last, so the only Drive
        // key has nothing after '='.
        if (std::string(c.key) == "Drive") {  // the only Drive= at the end
            file = MinimalIni;
            // 9 is the length of "Drive=d:\n".
            file.replace(file.find("Drive=d:\n"), 9, "");
            file += c.lines;
        }
        WriteFile("SONDAX.INI", file);
        EXPECT_EQ(RunInit(), 4);
        EXPECT_EQ(console_, std::string("Angabe '") + c.key + "=' in SONDAX.INI ungültig, Programmabbruch !\n");
    }
    // Each accepted range end. The port is read as hex, so FFFF is 0xFFFF, while the bad case
    // INPortAdress=10000 is 0x10000 and out of range.
    const std::string ends = "SampleRate=4294967295\nPalette=0\nVOC-Volume/right=0\nCD-Volume=15\nOUTPortAdress=FFFF\n";
    ResetEditState();
    WriteFile("SONDAX.INI", ends + MinimalIni);
    ASSERT_EQ(RunInit(), -1) << console_;
    EXPECT_EQ(ES.PlaySpeed, 4294967295u);
    EXPECT_EQ(ES.Pal, 0u);
    EXPECT_EQ(ES.VOCVOLr, 0u);
    EXPECT_EQ(ES.CDVOL, 15u);
    EXPECT_EQ(ES.DAPort, 0xFFFFu);
    ResetEditState();
    // Words with no digits leave the defaults in place: rate 12000 and palette 1.
    WriteFile("SONDAX.INI", "SampleRate=\x01\xff\nPalette=drei\n" + MinimalIni);
    ASSERT_EQ(RunInit(), -1) << console_;
    EXPECT_EQ(ES.PlaySpeed, 12000u);
    EXPECT_EQ(ES.Pal, 1u);
}

// Set-Vol is echoed and SETVOL set only when the key is in the file; without it nothing about
// Set-Vol is printed and SETVOL stays 0.
TEST_F(InitTest, SetVolLineOnlyWhenTheKeyIsThere)
{
    StartMachine(machine::CardModel::None);
    WriteFile("SONDAX.INI", MinimalIni);
    ASSERT_EQ(RunInit(), -1);
    EXPECT_EQ(console_.find("Set-Vol="), std::string::npos);
    EXPECT_EQ(ES.SETVOL, 0u);

    ResetEditState();
    console_.clear();
    WriteFile("SONDAX.INI", "Set-Vol=autom\n" + MinimalIni);
    ASSERT_EQ(RunInit(), -1);
    EXPECT_NE(console_.find("Set-Vol=autom\n"), std::string::npos);
    EXPECT_EQ(ES.SETVOL, 1u);
}

TEST_F(InitTest, BuffersMarksAndViewAfterStartUp)
{
    StartMachine(machine::CardModel::None);
    WriteFile("SONDAX.INI", "EditSize=100003\n" + MinimalIni);
    // A mark is spoiled before Init so that the loop below proves Init resets every mark.
    ES.Auss[5][1] = 999;
    ASSERT_EQ(RunInit(), -1);
    ASSERT_NE(ES.VOCp, nullptr);
    ASSERT_NE(ES.BUFp, nullptr);
    EXPECT_EQ(ES.VOClength, 100003u);
    EXPECT_EQ(ES.BUFlength, 1000u);
    // The buffer holds no sound yet, so the last used byte is 0.
    EXPECT_EQ(ES.VOClast, 0u);
    // (100003 / 4) - 1 words: the last 7 bytes are not written.
    size_t silent = 0;
    while (silent < ES.VOClength && ES.VOCp[silent] == 127) ++silent;
    // 100003 / 4 = 25000 words, less one is 24999 words, which is 99996 bytes, that is 100003 - 7.
    EXPECT_EQ(silent, 100003u - 7);
    EXPECT_EQ(ES.Auss0, 10u);
    EXPECT_EQ(ES.Auss1, 100u);
    EXPECT_EQ(ES.ZoomNr, 0);
    EXPECT_EQ(ES.Zoom[0][0], 0u);
    // The first zoom level covers the whole buffer, from 0 to its length.
    EXPECT_EQ(ES.Zoom[1][0], 100003u);
    for (const auto& mark : ES.Auss) {
        EXPECT_EQ(mark[0], 0u);
        EXPECT_EQ(mark[1], 10u);
    }
    EXPECT_STREQ(ES.FileName, "NoName");
    EXPECT_STREQ(ES.Drive, "d:");
    EXPECT_EQ(ES.FullOszi, 0);
    EXPECT_EQ(ES.DispCurrent, 1);
    EXPECT_EQ(ES.INsound, DeviceNone);
    EXPECT_EQ(ES.OUTsound, DeviceNone);
    EXPECT_NE(console_.find("none,none\nLösche Edit-Buffer...\n"), std::string::npos) << console_;
}

// The largest buffer reads as silence at once up to its last 7 bytes, as
// the erase rule leaves it, and takes memory only where it is written.
TEST_F(InitTest, LargestEditBufferStartsSilent)
{
    // Largest / 4 - 1 = 1073741822 words, which is 4294967288 bytes, that is Largest - 7.
    constexpr uint32_t Largest = UINT32_MAX;
    constexpr uint32_t Silent = Largest - 7;  // (Largest / 4 - 1) words
    StartMachine(machine::CardModel::None);
    WriteFile("SONDAX.INI", "EditSize=4294967295\n" + MinimalIni);
    ASSERT_EQ(RunInit(), -1);
    ASSERT_NE(ES.VOCp, nullptr);
    EXPECT_EQ(ES.Zoom[1][0], Largest);
    // Bytes are sampled at the start, the middle, 9,000,000 before the end of the silence and the
    // last silent byte, rather than reading all 4 GB.
    for (const uint32_t at : {0u, 1u << 31, Silent - 9'000'000, Silent - 1}) EXPECT_EQ(ES.VOCp[at], 127) << at;
    // The 7 bytes the erase leaves keep the zero of fresh memory.
    for (uint32_t at = Silent; at < Largest; ++at) EXPECT_EQ(ES.VOCp[at], 0) << at;
    ES.VOCp[1u << 31] = 200;
    // The byte 64 MiB further on must still read 127 after the write above.
    EXPECT_EQ(ES.VOCp[(1u << 31) + (64u << 20)], 127) << "a write changes only its own byte";
}

TEST_F(InitTest, ShippedSettingsFile)
{
    StartMachine(machine::CardModel::SbPro);
    // SONDAX_SOURCE_DIR is the source tree; the shipped file is used unchanged.
    WriteFile("SONDAX.INI", ReadText(std::filesystem::path(SONDAX_SOURCE_DIR) / "assets/SONDAX.INI"));
    ASSERT_EQ(RunInit(), -1) << console_;
    EXPECT_EQ(ES.Repeat, 0);
    EXPECT_EQ(ES.Ton, 0);
    EXPECT_EQ(ES.PlaySpeed, 12000u);
    EXPECT_EQ(ES.Sek, 0);
    EXPECT_EQ(ES.Stereo, 0);
    EXPECT_EQ(ES.VOClength, 2000000u);
    EXPECT_EQ(ES.BUFlength, 1000000u);
    EXPECT_EQ(ES.Pal, 2u);
    EXPECT_EQ(ES.VOCVOLl * 100 + ES.VOCVOLr, 1515u);
    EXPECT_EQ(ES.LineVOLl * 100 + ES.LineVOLr, 1111u);
    EXPECT_EQ(ES.MicVOL, 8u);
    EXPECT_EQ(ES.CDVOL, 11u);
    EXPECT_EQ(ES.MasterVOLl * 100 + ES.MasterVOLr, 1313u);
    EXPECT_EQ(ES.ADC, 0x1Fu);   // line-in, input filter on, high frequency
    EXPECT_EQ(ES.ADC1, 0x31u);  // output filter off
    EXPECT_EQ(ES.SETVOL, 0u);
    EXPECT_STREQ(ES.Drive, "c:");
    EXPECT_EQ(ES.DispScope, 1);
    EXPECT_EQ(ES.INsound, DeviceSBPro);
    EXPECT_EQ(ES.OUTsound, DeviceSBPro);
    EXPECT_EQ(ES.ADPort, 0x300u);
    EXPECT_EQ(ES.DAPort, 0x378u);
    EXPECT_EQ(ES.SB_DMAChannel, 1);
    EXPECT_EQ(ES.SB_Port, 0x220u);
    EXPECT_EQ(ES.SB_Version, 0x0302u);
    // DMA transfers as configured whenever the loader left a usable block.
    EXPECT_EQ(ES.InpDMA, ES.DMABlockValid);
    EXPECT_EQ(ES.OutDMA, ES.DMABlockValid);
    // The mixer got the file's values.
    EXPECT_EQ(Fact("hw.mixer[0x02]"), "221");
    // 187 is 0xBB, CD-Volume 11 in both nibbles.
    EXPECT_EQ(Fact("hw.mixer[0x08]"), "187");
    // 31 is 0x1F, the same value as ES.ADC above.
    EXPECT_EQ(Fact("hw.mixer[0x0C]"), "31");
    EXPECT_NE(console_.find("Set-Vol=manual\nSoundBlasterPro,SoundBlasterPro\n"
                            "SoundBlaster Pro - DMAChannel= 1, I/O-Port= 220hex\n"
                            "Stereo ist ausgeschaltet.\n"
                            "SoundBlaster Version 3.2 installiert.\n"),
              std::string::npos)
        << console_;
}

TEST_F(InitTest, SetVolAutoTakesTheCardsMixer)
{
    StartMachine(machine::CardModel::SbPro);
    const std::pair<uint8_t, uint8_t> card[] = {
        {0x02, 0xC3}, {0x32, 0x5A}, {0x04, 0x12}, {0x2E, 0x34}, {0x08, 0x06}, {0x0A, 0x03}, {0x0C, 0x13}, {0x0E, 0x33},
    };
    // Sets the card's mixer before Init: register number to port 0x224, value to 0x225 (base 0x220
    // plus 4 and 5).
    for (auto [reg, value] : card) {
        platform::outb(0x224, reg);
        platform::outb(0x225, value);
    }
    WriteFile("SONDAX.INI",
              "Set-Vol=auto\nINSoundCard=SoundBlasterPro\nOUTSoundCard=SoundBlasterPro\nSB-DMAChannel=1\n"
                  + MinimalIni);
    ASSERT_EQ(RunInit(), -1) << console_;
    EXPECT_EQ(ES.MasterVOLl, 0xCu);
    // Left 0xC is the high nibble of register 02h (0xC3), and right 0xA is the low nibble of 32h
    // (0x5A); 02h's low nibble is 3.
    EXPECT_EQ(ES.MasterVOLr, 0xAu);  // from 32h, not from 02h
    EXPECT_EQ(ES.VOCVOLl * 16 + ES.VOCVOLr, 0x12u);
    EXPECT_EQ(ES.LineVOLl * 16 + ES.LineVOLr, 0x34u);
    EXPECT_EQ(ES.CDVOL, 6u);
    // The microphone register's 3 reads back as a volume of 6.
    EXPECT_EQ(ES.MicVOL, 6u);
    EXPECT_EQ(ES.ADC, 0x13u);
    EXPECT_EQ(ES.ADC1, 0x33u);
    EXPECT_NE(console_.find("Set-Vol=auto\n"), std::string::npos);
}

TEST_F(InitTest, DeviceReports)
{
    struct DeviceCase {
        machine::CardModel card;
        const char* in;
        const char* out;
        // Text that must follow the "in,out" line on the console, empty when no version line is
        // printed.
        const char* report;  // what follows the device line
        uint8_t in_code, out_code;
    } cases[] = {
        {machine::CardModel::Sb1, "SoundBlaster_V1", "SoundBlaster_V1", "SoundBlaster Version 1.5 installiert.\n",
         DeviceSB1, DeviceSB1},
        {machine::CardModel::Sb2, "SoundBlaster_V2", "SoundBlaster_V2", "", DeviceSB2, DeviceSB2},
        {machine::CardModel::Sb2, "SoundBlaster_V1", "none", "SoundBlaster Version 2.1 installiert.\n", DeviceSB1,
         DeviceNone},
        {machine::CardModel::None, "A/D", "D/A", "", DevicePort, DevicePort},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.in);
        ResetEditState();
        console_.clear();
        // Each case needs its own card model, so a new machine replaces the last one.
        StartMachine(c.card);
        WriteFile("SONDAX.INI",
                  std::string("INSoundCard=") + c.in + "\nOUTSoundCard=" + c.out
                      + "\nINPortAdress=300\nOUTPortAdress=378\n" + MinimalIni);
        ASSERT_EQ(RunInit(), -1) << console_;
        EXPECT_EQ(ES.INsound, c.in_code);
        EXPECT_EQ(ES.OUTsound, c.out_code);
        std::string expected = std::string(c.in) + "," + c.out + "\n" + c.report;
        EXPECT_NE(console_.find(expected + "Lösche"), std::string::npos) << console_;
        // None of these devices is a SoundBlaster Pro, so the Pro line must never appear.
        EXPECT_EQ(console_.find("SoundBlaster Pro -"), std::string::npos);
    }
}

TEST_F(InitTest, ConvertersOnlyNeedNoCard)
{
    StartMachine(machine::CardModel::None);
    WriteFile("SONDAX.INI", "INSoundCard=none\nOUTSoundCard=D/A\nOUTPortAdress=378\n" + MinimalIni);
    ASSERT_EQ(RunInit(), -1) << console_;
    EXPECT_EQ(ES.DAPort, 0x378u);
    EXPECT_EQ(ES.OUTsound, DevicePort);
    // The SoundBlaster ports keep 6 and 0x0C and the version stays 0, so no card was looked for.
    EXPECT_EQ(ES.SB_RESET_Port, 6u);  // no card search
    EXPECT_EQ(ES.SB_WRITE_COMM_Port, 0x0Cu);
    EXPECT_EQ(ES.SB_Version, 0u);
    EXPECT_NE(console_.find("none,D/A\nLösche"), std::string::npos) << console_;
}

TEST_F(InitTest, MissingDmaBlockFallsBackToProcessorTransfers)
{
    StartMachine(machine::CardModel::None);
    // The machine's DMA block file is removed before Init, so there is no block to load.
    std::filesystem::remove(dir_ / DmaBlockFileName);
    WriteFile("SONDAX.INI", MinimalIni);
    ASSERT_EQ(RunInit(), -1);
    EXPECT_EQ(ES.DMABlockValid, 0);
    EXPECT_EQ(ES.InpDMA, 0);
    EXPECT_EQ(ES.OutDMA, 0);
    EXPECT_NE(console_.find("DMA-Block nicht gefunden oder unbrauchbar, Daten werden per CPU übertragen.\n"),
              std::string::npos);
}

// Open files with a path; the machine's folder watch (an anonymous inode,
// kept while it runs) is no file the start may leave open.
size_t OpenFiles()
{
    // Counts this process's open descriptors through /proc/self/fd, so it works only on Linux.
    size_t files = 0;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code gone;  // the iterator's own descriptor may close first
        const std::string target = std::filesystem::read_symlink(fd.path(), gone).string();
        // rfind at position 0 tests whether the target starts with "anon_inode:"; such descriptors
        // are left out.
        if (!gone && target.rfind("anon_inode:", 0) != 0) ++files;
    }
    return files;
}

TEST_F(InitTest, FatalErrorsCloseTheSettingsFile)
{
    StartMachine(machine::CardModel::None);
    // Counted after the machine has started, so its own files are part of the baseline.
    const size_t before = OpenFiles();
    WriteFile("SONDAX.INI", MinimalIni + "SB-DMAChannel=258\n");
    // A DMA channel of 258 is rejected with code 2, after the settings file was opened.
    EXPECT_EQ(RunInit(), 2);
    EXPECT_NE(console_.find("Der SoundBlaster-pro DMA-Kanal kann nicht 258 sein !!\n"), std::string::npos);
    ResetEditState();
    // A file with no EditSize ends Init with code 3, a second way out with the file open.
    WriteFile("SONDAX.INI", "BufferSize=1\n");
    EXPECT_EQ(RunInit(), 3);
    // After both fatal ends, no descriptor may stay open beyond those counted before.
    EXPECT_EQ(OpenFiles(), before);
}

}  // namespace
