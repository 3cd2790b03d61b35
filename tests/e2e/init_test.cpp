// Start-up of the real executable, headless: the banner, the report of the
// configured sound devices, and every mistake a user can make at start (an
// option, a missing or wrong setting) with its one line and its exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "host/text_screen.h"
#include "tests/e2e/startup_text.h"

namespace {

namespace fs = std::filesystem;
using e2e::Banner;
using e2e::Base;

// Returns Base without the line holding the first "key=" it contains. The key must be in Base: a
// find that fails gives npos, and erase then throws std::out_of_range.
std::string Without(const std::string& key)
{
    std::string text = Base;
    size_t at = text.find(key + "=");
    // Erases through the line's newline. On a last line with no newline, npos + 1 wraps to 0, and
    // the huge count then clears to the end of the text.
    text.erase(at, text.find('\n', at) + 1 - at);
    return text;
}

// The new value goes last in the file, after every other line. For example, Replace("EditSize",
// "0") gives Base less its EditSize line, followed by "EditSize=0\n".
std::string Replace(const std::string& key, const std::string& value)
{
    return Without(key) + key + "=" + value + "\n";
}

// Reads the whole file as raw bytes. A file that cannot be opened reads as an empty string, so a
// run that wrote nothing compares as "".
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The code stays -1 when the process did not exit normally, or when the run could not start at
// all.
struct Outcome {
    std::string out;
    std::string err;
    int code = -1;
};

// Runs sondax --headless in a fresh directory holding `ini` as SONDAX.INI
// (none when empty). memory_kb limits the process's address space.
Outcome RunSondax(const std::optional<std::string>& ini, const std::string& args, long memory_kb = 0)
{
    // mkdtemp fills in the XXXXXX in place. If it fails, the run returns a default Outcome: empty
    // text and code -1.
    std::string pattern = (fs::temp_directory_path() / "sondax_e2e_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    const fs::path dir = pattern;
    // No optional means no SONDAX.INI at all. An empty string still writes an empty file, which
    // the EmptySettingsFile case uses to tell the two apart.
    if (ini) std::ofstream(dir / "SONDAX.INI", std::ios::binary) << *ini;
    // The panel file is copied only when the build made it, so its absence is not a failure here.
    const fs::path panel = fs::path(SONDAX_BINARY_DIR) / "sondax.000";
    if (fs::exists(panel)) fs::copy_file(panel, dir / "sondax.000");
    std::string command = "cd '" + dir.string() + "' && ";
    // ulimit -v counts kilobytes of virtual memory for the shell and for sondax started from it.
    if (memory_kb) command += "ulimit -v " + std::to_string(memory_kb) + " && ";
    // Both streams go to files inside the temporary directory. They must be read back before
    // remove_all deletes it.
    command += "'" SONDAX_BINARY_DIR "/sondax' --headless " + args + " >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    Outcome run;
    run.out = ReadText(dir / "out.txt");
    run.err = ReadText(dir / "err.txt");
    // std::system returns a wait status. A process ended by a signal keeps code -1, so it never
    // matches an expected code.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    fs::remove_all(dir);
    return run;
}

struct FatalCase {
    const char* name;  // test name
    std::optional<std::string> ini;
    std::string args;
    std::string report;  // the editor's output after the banner; for the host's codes (64 and up) its line on stderr
    int code;
};

// Codes from 64 up belong to the host's option checks. The parameterized test uses this bound to
// expect a stderr line instead of the banner. The missing FILE code, 66, falls on that side too.
constexpr int BadOption = 64;

// The line for a key that is present but holds an unusable value. It differs from NotFound only in
// its middle word.
std::string BadSetting(const std::string& key)
{
    return "Angabe '" + key + "=' in SONDAX.INI ungültig, Programmabbruch !\n";
}

std::string OptionLine(const std::string& reason) { return "sondax: " + reason + "\n"; }

std::string NotFound(const std::string& key)
{
    return "Angabe '" + key + "=' in SONDAX.INI nicht gefunden, Programmabbruch !\n";
}

// The value appears as the message prints it. The message ends with an empty line.
std::string BadDmaChannel(const std::string& value)
{
    return "Der SoundBlaster-pro DMA-Kanal kann nicht " + value
        + " sein !!\n"
          "Bitte korrigieren Sie den Wert 'SB-DMAChannel=' in der Datei SONDAX.INI !!\n\n";
}

// Holds a NUL byte, so its length is given explicitly and the NUL does not end the string.
// substr(2), used below, starts after the NUL so the rest can go on a shell command line.
const std::string Binary("\x00\x01\xfe\xff\x1a\x7f", 6);
// Too many digits for any integer type. The DmaChannelHuge case expects it to be shown as the
// largest 64-bit signed value.
const std::string LongNumber(5000, '9');
// A ';' comment line of 100000 characters, placed before the settings to check that a very long
// line does not hide the keys after it.
const std::string LongLine = "; " + std::string(100000, 'x') + "\n";

// Exit codes in the table: 1 for no settings file, 3 for EditSize, 4 for most other settings, 2
// for the card and DMA channel, 6 for no VGA, 7 for no mouse. 64 and 66 come from the host's
// option checks.
const FatalCase FatalCases[] = {
    {"NoMouse", Base, "--no-mouse", "Kein Maustreiber im System installiert, Programmabbruch !\n", 7},
    {"NoVga", Base, "--no-vga", "Keine VGA-Karte im System, Programmabbruch !\n", 6},
    {"NoSettingsFile", std::nullopt, "", "SONDAX.INI kann nicht geöffnet werden, Programmabbruch !\n", 1},
    {"NoEditSize", Without("EditSize"), "", "Angabe 'EditSize=' in SONDAX.INI nicht gefunden, Programmabbruch !\n", 3},
    {"NoBufferSize", Without("BufferSize"), "",
     "Angabe 'BufferSize=' in SONDAX.INI nicht gefunden, Programmabbruch !\n", 4},
    // A size that is there but gives no number from 1 to 4,294,967,295 ends the start as well.
    {"EditSizeNotANumber", Replace("EditSize", "abc"), "", BadSetting("EditSize"), 3},
    {"EditSizeZero", Replace("EditSize", "0"), "", BadSetting("EditSize"), 3},
    {"EditSizeAfterBlanks", Without("EditSize") + "EditSize = 2000000\n", "", BadSetting("EditSize"), 3},
    {"EditSizeAbove32Bits", Replace("EditSize", "5000000000"), "", BadSetting("EditSize"), 3},
    {"EditSizeJustAbove32Bits", Replace("EditSize", "4294967296"), "", BadSetting("EditSize"), 3},
    {"BufferSizeNotANumber", Replace("BufferSize", "abc"), "", BadSetting("BufferSize"), 4},
    {"BufferSizeNegative", Replace("BufferSize", "-5"), "", BadSetting("BufferSize"), 4},
    {"BufferSizeZero", Replace("BufferSize", "0"), "", BadSetting("BufferSize"), 4},
    {"NoDrive", Without("Drive"), "", "Angabe 'Drive=' in SONDAX.INI nicht gefunden, Programmabbruch !\n", 4},
    {"NoInputDevice", Without("INSoundCard"), "",
     "Angabe 'INSoundCard=' in SONDAX.INI nicht gefunden, Programmabbruch !\n", 4},
    {"NoOutputDevice", Without("OUTSoundCard"), "",
     "Angabe 'OUTSoundCard=' in SONDAX.INI nicht gefunden, Programmabbruch !\n", 4},
    {"ConverterInWithoutPort", Replace("INSoundCard", "A/D"), "",
     "Angabe 'INPortAdress=' in SONDAX.INI nicht gefunden, Programmabbruch !\n", 4},
    {"DmaChannel2", Base + "SB-DMAChannel=2\n", "",
     "Der SoundBlaster-pro DMA-Kanal kann nicht 2 sein !!\n"
     "Bitte korrigieren Sie den Wert 'SB-DMAChannel=' in der Datei SONDAX.INI !!\n\n",
     2},
    {"ConverterOutWithoutPort", Replace("OUTSoundCard", "D/A"), "",
     "Angabe 'OUTPortAdress=' in SONDAX.INI nicht gefunden, Programmabbruch !\n", 4},
    {"CardMissing", Replace("OUTSoundCard", "SoundBlasterPro"), "--card none",
     "SoundBlaster-Karte nicht vorhanden oder defekt, Programmabbruch !!\n", 2},
    {"BadInputDevice", Replace("INSoundCard", "D/A"), "",
     "D/A,none\nFalsche Angabe bei 'INSoundCard' in SONDAX.INI, Programmabbruch !\n", 4},
    // The card is searched for (and found) before the text is found to name no model.
    {"BadOutputDevice", Replace("OUTSoundCard", "SoundBlaster"), "",
     "none,SoundBlaster\nFalsche Angabe bei 'OUTSoundCard' in SONDAX.INI, Programmabbruch !\n", 4},
    {"UnknownOutputDevice", Replace("OUTSoundCard", "A/D"), "",
     "none,A/D\nFalsche Angabe bei 'OUTSoundCard' in SONDAX.INI, Programmabbruch !\n", 4},
    // The whole file, each setting empty, negative, not a number, too large,
    // binary or very long. A key found with a word that is no number keeps
    // its default (the key finder's rule); a number out of range ends the start.
    {"EmptySettingsFile", "", "", NotFound("EditSize"), 3},
    {"BinarySettingsFile", Binary + Binary, "", NotFound("EditSize"), 3},
    {"VeryLongLineAndNoEditSize", LongLine + Without("EditSize"), "", NotFound("EditSize"), 3},
    {"EditSizeEmpty", Replace("EditSize", ""), "", BadSetting("EditSize"), 3},
    {"EditSizeBelowZero", Replace("EditSize", "-2000"), "", BadSetting("EditSize"), 3},
    {"EditSizeBinary", Replace("EditSize", Binary), "", BadSetting("EditSize"), 3},
    {"EditSizeVeryLong", Replace("EditSize", LongNumber), "", BadSetting("EditSize"), 3},
    {"BufferSizeEmpty", Replace("BufferSize", ""), "", BadSetting("BufferSize"), 4},
    {"BufferSizeAbove32Bits", Replace("BufferSize", "4294967296"), "", BadSetting("BufferSize"), 4},
    {"BufferSizeBinary", Replace("BufferSize", Binary), "", BadSetting("BufferSize"), 4},
    {"SampleRateNegative", Base + "SampleRate=-5\n", "", BadSetting("SampleRate"), 4},
    {"SampleRateZero", Base + "SampleRate=0\n", "", BadSetting("SampleRate"), 4},
    {"SampleRateAbove32Bits", Base + "SampleRate=4294967296\n", "", BadSetting("SampleRate"), 4},
    {"SampleRateVeryLong", Base + "SampleRate=" + LongNumber + "\n", "", BadSetting("SampleRate"), 4},
    {"PaletteNegative", Base + "Palette=-1\n", "", BadSetting("Palette"), 4},
    {"PaletteAbove32Bits", Base + "Palette=4294967296\n", "", BadSetting("Palette"), 4},
    {"UndoSizeNegative", Base + "UndoSize=-1\n", "", BadSetting("UndoSize"), 4},
    {"VolumeTooHigh", Base + "VOC-Volume/right=16\n", "", BadSetting("VOC-Volume/right"), 4},
    {"VolumeNegative", Base + "Master-Volume/left=-1\n", "", BadSetting("Master-Volume/left"), 4},
    {"VolumeHuge", Base + "Micro-Volume=99999999999\n", "", BadSetting("Micro-Volume"), 4},
    {"InputPortAbove16Bits", Base + "INPortAdress=10000\n", "", BadSetting("INPortAdress"), 4},
    {"OutputPortNegative", Base + "OUTPortAdress=-1\n", "", BadSetting("OUTPortAdress"), 4},
    {"DriveEmpty", Replace("Drive", ""), "", BadSetting("Drive"), 4},
    {"InputDeviceEmpty", Replace("INSoundCard", ""), "",
     ",none\nFalsche Angabe bei 'INSoundCard' in SONDAX.INI, Programmabbruch !\n", 4},
    {"OutputDeviceVeryLong", Replace("OUTSoundCard", std::string(5000, 'x')), "",
     "none," + std::string(27, 'x') + "\nFalsche Angabe bei 'OUTSoundCard' in SONDAX.INI, Programmabbruch !\n", 4},
    {"DmaChannelNegative", Base + "SB-DMAChannel=-1\n", "", BadDmaChannel("-1"), 2},
    {"DmaChannelHuge", Base + "SB-DMAChannel=" + LongNumber + "\n", "", BadDmaChannel("9223372036854775807"), 2},
    // Options: the host's line on standard error; the editor never starts.
    {"UnknownOption", Base, "--bogus", OptionLine("unknown option '--bogus' (see --help)"), BadOption},
    // A FILE to open that is not there; a second one is one too many.
    {"MissingFile", Base, "file.voc", OptionLine("no file 'file.voc'"), 66},
    {"BinaryMissingFile", Base, "'" + Binary.substr(2) + "'", OptionLine("no file '" + Binary.substr(2) + "'"), 66},
    {"SecondFile", Base, "a.voc b.voc", OptionLine("unexpected argument 'b.voc' (one FILE at most)"), BadOption},
    {"UnknownCard", Base, "--card sb16", OptionLine("--card: expected none, sb1, sb2 or sbpro, not 'sb16'"), BadOption},
    {"VeryLongCard", Base, "--card " + std::string(5000, 'a'),
     OptionLine("--card: expected none, sb1, sb2 or sbpro, not '" + std::string(5000, 'a') + "'"), BadOption},
    {"DmaOptionTooHigh", Base, "--sb-dma 7", OptionLine("--sb-dma: bad value '7'"), BadOption},
    {"DmaOptionEmpty", Base, "--sb-dma ''", OptionLine("--sb-dma needs a value"), BadOption},
    {"BaseOptionNegative", Base, "--sb-base -1", OptionLine("--sb-base: bad value '-1'"), BadOption},
    {"BaseOptionMissing", Base, "--sb-base", OptionLine("--sb-base needs a value"), BadOption},
    {"ScaleHuge", Base, "--scale " + LongNumber.substr(0, 20),
     OptionLine("--scale: bad value '" + LongNumber.substr(0, 20) + "'"), BadOption},
    {"DriveFolderMissing", Base, "--drive C=/no/such/folder", OptionLine("--drive: no directory '/no/such/folder'"),
     BadOption},
    {"ToneNotANumber", Base, "--audio-in tone:abc",
     OptionLine("bad --audio-in tone \"abc\": a whole number of Hz from 1 to 100000"), BadOption},
    {"ToneNegative", Base, "--audio-in tone:-5",
     OptionLine("bad --audio-in tone \"-5\": a whole number of Hz from 1 to 100000"), BadOption},
};

class FatalStartUpError : public ::testing::TestWithParam<FatalCase> { };

// For each case, checks the exit code first, then whichever stream the code says should carry the
// report.
TEST_P(FatalStartUpError, PrintsItsLineAndEndsWithItsCode)
{
    const FatalCase& c = GetParam();
    Outcome run = RunSondax(c.ini, c.args);
    EXPECT_EQ(run.code, c.code);
    // Host codes print only their stderr line, with nothing on stdout.
    if (c.code >= BadOption) {
        EXPECT_EQ(run.err, c.report);
        EXPECT_EQ(run.out, "");  // the editor never started
    } else {
        // Exact equality, so nothing may follow the report on stdout.
        EXPECT_EQ(run.out, Banner + c.report);
        // The expected advice line is built from host::startup_advice for the same code, so this
        // checks that the line is printed, not its wording.
        EXPECT_EQ(run.err, "sondax: " + host::startup_advice(c.code) + "\n") << "the line of advice";
    }
}

// Each case's name becomes its test name, so names must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(InitEndToEnd, FatalStartUpError, ::testing::ValuesIn(FatalCases),
                         [](const auto& c) { return std::string(c.param.name); });

// Under a 1,000,000 KB address-space limit, a 3,000,000,000-byte buffer cannot be allocated.
// Neither can 4294967295, the largest size the parser accepts. Each size must end the start with
// code 5 and the buffer's own message.
TEST(InitEndToEnd, BufferThatCannotBeAllocated)
{
#if defined(__SANITIZE_ADDRESS__)
    // ASan reserves far more address space than the limit allows, so the limit would stop the run
    // before the editor reached its allocation.
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit allows";
#endif
    constexpr long LimitKb = 1'000'000;
    // Both sizes are tried for each buffer, edit first and then clip. Each one runs in its own
    // fresh directory.
    for (const char* size : {"3000000000", "4294967295"}) {
        SCOPED_TRACE(size);
        Outcome run = RunSondax(Replace("EditSize", size), "", LimitKb);
        EXPECT_EQ(run.out, Banner + "Nicht genug Speicher für den Edit-Buffer, Programmabbruch !\n");
        EXPECT_EQ(run.code, 5);
        // run is reused; only the settings differ, BufferSize instead of EditSize.
        run = RunSondax(Replace("BufferSize", size), "", LimitKb);
        EXPECT_EQ(run.out, Banner + "Nicht genug Speicher für den Clip-Buffer, Programmabbruch !\n");
        EXPECT_EQ(run.code, 5);
    }
}

struct ReportCase {
    const char* name;  // test name
    std::string ini;
    const char* args;
    std::string report;  // the lines between the banner and the buffer clear
};

// Placed in front of Base, whose own INSoundCard and OUTSoundCard lines then come second. The
// expected reports name the earlier values, so the first line for a key is the one used.
const std::string Pro = "INSoundCard=SoundBlasterPro\nOUTSoundCard=SoundBlasterPro\nSB-DMAChannel=1\n";

const ReportCase ReportCases[] = {
    {"Pro", Pro + Base, "",
     "SoundBlasterPro,SoundBlasterPro\n"
     "SoundBlaster Pro - DMAChannel= 1, I/O-Port= 220hex\n"
     "Stereo ist ausgeschaltet.\n"
     "SoundBlaster Version 3.2 installiert.\n"},
    {"ProAt240Channel3Stereo",
     "INSoundCard=SoundBlasterPro\nOUTSoundCard=none\nSB-DMAChannel=3\nStereo_sound=yes\n" + Base,
     "--sb-base 240 --sb-dma 3",
     "SoundBlasterPro,none\n"
     "SoundBlaster Pro - DMAChannel= 3, I/O-Port= 240hex\n"
     "Stereo ist eingeschaltet.\n"
     "SoundBlaster Version 3.2 installiert.\n"},
    {"V1", "INSoundCard=SoundBlaster_V1\nOUTSoundCard=SoundBlaster_V1\n" + Base, "--card sb1",
     "SoundBlaster_V1,SoundBlaster_V1\nSoundBlaster Version 1.5 installiert.\n"},
    {"V2", "INSoundCard=SoundBlaster_V2\nOUTSoundCard=SoundBlaster_V2\n" + Base, "--card sb2",
     "SoundBlaster_V2,SoundBlaster_V2\n"},
    {"ConverterOut", "INSoundCard=none\nOUTSoundCard=D/A\nOUTPortAdress=378\n" + Base, "--card none", "none,D/A\n"},
    {"SetVolAuto", "Set-Vol=auto\n" + Pro + Base, "",
     "Set-Vol=auto\n"
     "SoundBlasterPro,SoundBlasterPro\n"
     "SoundBlaster Pro - DMAChannel= 1, I/O-Port= 220hex\n"
     "Stereo ist ausgeschaltet.\n"
     "SoundBlaster Version 3.2 installiert.\n"},
    {"ShippedSettingsFile", ReadText(fs::path(SONDAX_SOURCE_DIR) / "assets/SONDAX.INI"), "",
     "Set-Vol=manual\n"
     "SoundBlasterPro,SoundBlasterPro\n"
     "SoundBlaster Pro - DMAChannel= 1, I/O-Port= 220hex\n"
     "Stereo ist ausgeschaltet.\n"
     "SoundBlaster Version 3.2 installiert.\n"},
};

class StartUpReport : public ::testing::TestWithParam<ReportCase> { };

// A successful start prints the device report between the banner and the buffer-clear line. Only
// that prefix of stdout is compared, because later output is not part of this check.
TEST_P(StartUpReport, ListsTheDevicesBeforeTheBufferIsCleared)
{
    const ReportCase& c = GetParam();
    Outcome run = RunSondax(c.ini, c.args);
    const std::string expected = Banner + c.report + "Lösche Edit-Buffer...\n";
    // substr clamps to the output's length, so a shorter stdout fails the comparison instead of
    // throwing.
    EXPECT_EQ(run.out.substr(0, expected.size()), expected) << run.out;
    // Code 0: the start got past every check that returns the codes listed in FatalCases.
    EXPECT_EQ(run.code, 0) << run.out;
}

INSTANTIATE_TEST_SUITE_P(InitEndToEnd, StartUpReport, ::testing::ValuesIn(ReportCases),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
