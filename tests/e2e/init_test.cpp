// Start-up of the real executable, headless: the banner, the report of the
// configured sound devices and every fatal start-up error with its exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string Banner =
    "\n"
    "SONDAX V2.0      (c) the SONDAX authors\n"
    "===========      Release 2.0 for the emulated PC\n"
    "\n"
    "32-bit Sample-Processing Software for PCs\n"
    "... switched to protected Mode.\n"
    "\n";

// A complete settings file without a sound card.
const std::string Base = "EditSize=2000\nBufferSize=1000\nDrive=c:\nINSoundCard=none\nOUTSoundCard=none\n";

std::string Without(const std::string& key)
{
    std::string text = Base;
    size_t at = text.find(key + "=");
    text.erase(at, text.find('\n', at) + 1 - at);
    return text;
}

std::string Replace(const std::string& key, const std::string& value)
{
    return Without(key) + key + "=" + value + "\n";
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string BadSize(const std::string& key)
{
    return "Angabe '" + key + "=' in SONDAX.INI ungültig, Programmabbruch !\n";
}

struct Outcome {
    std::string out;
    int code = -1;
};

// Runs sondax --headless in a fresh directory holding `ini` as SONDAX.INI
// (none when empty). memory_kb limits the process's address space.
Outcome RunSondax(const std::optional<std::string>& ini, const std::string& args, long memory_kb = 0)
{
    std::string pattern = (fs::temp_directory_path() / "sondax_e2e_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    const fs::path dir = pattern;
    if (ini) std::ofstream(dir / "SONDAX.INI", std::ios::binary) << *ini;
    const fs::path panel = fs::path(SONDAX_BINARY_DIR) / "sondax.000";
    if (fs::exists(panel)) fs::copy_file(panel, dir / "sondax.000");
    std::string command = "cd '" + dir.string() + "' && ";
    if (memory_kb) command += "ulimit -v " + std::to_string(memory_kb) + " && ";
    command += "'" SONDAX_BINARY_DIR "/sondax' --headless " + args + " >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    Outcome run;
    run.out = ReadText(dir / "out.txt");
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    fs::remove_all(dir);
    return run;
}

struct FatalCase {
    const char* name;  // test name
    std::optional<std::string> ini;
    const char* args;
    std::string report;  // everything after the banner
    int code;
};

const FatalCase FatalCases[] = {
    {"NoMouse", Base, "--no-mouse", "Kein Maustreiber im System installiert, Programmabbruch !\n", 7},
    {"NoVga", Base, "--no-vga", "Keine VGA-Karte im System, Programmabbruch !\n", 6},
    {"NoSettingsFile", std::nullopt, "", "SONDAX.INI kann nicht geöffnet werden, Programmabbruch !\n", 1},
    {"NoEditSize", Without("EditSize"), "",
     "Angabe 'EditSize=' in SONDAX.INI nicht gefunden, Programmabbruch !\n", 3},
    {"NoBufferSize", Without("BufferSize"), "",
     "Angabe 'BufferSize=' in SONDAX.INI nicht gefunden, Programmabbruch !\n", 4},
    // A size that is there but gives no number from 1 to 4,294,967,295 ends the start as well.
    {"EditSizeNotANumber", Replace("EditSize", "abc"), "", BadSize("EditSize"), 3},
    {"EditSizeZero", Replace("EditSize", "0"), "", BadSize("EditSize"), 3},
    {"EditSizeAfterBlanks", Without("EditSize") + "EditSize = 2000000\n", "", BadSize("EditSize"), 3},
    {"EditSizeAbove32Bits", Replace("EditSize", "5000000000"), "", BadSize("EditSize"), 3},
    {"EditSizeJustAbove32Bits", Replace("EditSize", "4294967296"), "", BadSize("EditSize"), 3},
    {"BufferSizeNotANumber", Replace("BufferSize", "abc"), "", BadSize("BufferSize"), 4},
    {"BufferSizeNegative", Replace("BufferSize", "-5"), "", BadSize("BufferSize"), 4},
    {"BufferSizeZero", Replace("BufferSize", "0"), "", BadSize("BufferSize"), 4},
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
};

class FatalStartUpError : public ::testing::TestWithParam<FatalCase> {};

TEST_P(FatalStartUpError, PrintsItsLineAndEndsWithItsCode)
{
    const FatalCase& c = GetParam();
    Outcome run = RunSondax(c.ini, c.args);
    EXPECT_EQ(run.out, Banner + c.report);
    EXPECT_EQ(run.code, c.code);
}

INSTANTIATE_TEST_SUITE_P(InitEndToEnd, FatalStartUpError, ::testing::ValuesIn(FatalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InitEndToEnd, BufferThatCannotBeAllocated)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit allows";
#endif
    constexpr long LimitKb = 1'000'000;
    for (const char* size : {"3000000000", "4294967295"}) {
        SCOPED_TRACE(size);
        Outcome run = RunSondax(Replace("EditSize", size), "", LimitKb);
        EXPECT_EQ(run.out, Banner + "Nicht genug Speicher für den Edit-Buffer, Programmabbruch !\n");
        EXPECT_EQ(run.code, 5);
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

class StartUpReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(StartUpReport, ListsTheDevicesBeforeTheBufferIsCleared)
{
    const ReportCase& c = GetParam();
    Outcome run = RunSondax(c.ini, c.args);
    const std::string expected = Banner + c.report + "Lösche Edit-Buffer...\n";
    EXPECT_EQ(run.out.substr(0, expected.size()), expected) << run.out;
    EXPECT_EQ(run.code, 0) << run.out;
}

INSTANTIATE_TEST_SUITE_P(InitEndToEnd, StartUpReport, ::testing::ValuesIn(ReportCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
