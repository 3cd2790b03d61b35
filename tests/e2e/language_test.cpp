// The messages in English with Language=English in SONDAX.INI: the start-up
// lines and errors, the farewell, the help screen and the error lines, read
// back from the output and from screenshots. Without the setting, with
// Deutsch or with a word the editor does not know, everything stays German.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "host/text_screen.h"
#include "tests/e2e/editor_fixture.h"
#include "tests/e2e/file_dialog_steps.h"
#include "tests/e2e/screen_text.h"
#include "tests/e2e/startup_text.h"

namespace e2e {
namespace {

const std::string English = "Language=English\n";

// Words of the German messages; an English text has none of them, nor any
// letter beyond ASCII (the umlauts).
const char* const GermanWords[]
    = {"nicht",      " ist ", "Programmabbruch", "Angabe", "Fehler", "FEHLER",  "Speicher", "verlassen", "installiert",
       "geschaltet", "Taste", "Bitte",           "Datei",  "Karte",  "Falsche", "Hilfe",    "abspielen", "Bereich"};

void ExpectNoGerman(const std::string& text)
{
    for (const char* word : GermanWords) EXPECT_EQ(text.find(word), std::string::npos) << word << " in " << text;
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        << text;
}

class Language : public EditorTest { };

// A run to the end: the devices, the clear of the edit buffer and the
// farewell, every line in English.
TEST_F(Language, EnglishStartUpAndFarewell)
{
    write("SONDAX.INI", SoundBlasterIni + English);
    const Outcome o = run_script("");
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out,
              Banner
                  + "SoundBlasterPro,SoundBlasterPro\n"
                    "SoundBlaster Pro - DMAChannel= 1, I/O-Port= 220hex\n"
                    "Stereo is off.\n"
                    "SoundBlaster version 3.2 installed.\n"
                    "Clearing Edit-Buffer...\n"
                    "Working...\n"
                    "SONDAX V2.0 ended normally.\n");
    ExpectNoGerman(o.out);
}

// Language= is read before anything is checked: every start-up error is in
// English and keeps its exit code.
TEST_F(Language, EnglishStartUpErrorsKeepTheirCodes)
{
    const struct {
        const char* what;
        std::string ini;
        std::string args;
        std::string report;
        int code;
    } cases[] = {
        {"no EditSize", "BufferSize=1000\nDrive=c:\n" + English, "",
         "Setting 'EditSize=' not found in SONDAX.INI, program aborted !\n", 3},
        {"no mouse", Base + English, "--no-mouse", "No mouse driver installed, program aborted !\n", 7},
        {"no VGA", Base + English, "--no-vga", "No VGA card in the system, program aborted !\n", 6},
        {"bad EditSize", English + "EditSize=0\n" + Base, "",
         "Setting 'EditSize=' in SONDAX.INI is invalid, program aborted !\n", 3},
        {"bad DMA channel", Base + English + "SB-DMAChannel=2\n", "",
         "The SoundBlaster-pro DMA channel cannot be 2 !!\n"
         "Please correct the value 'SB-DMAChannel=' in the file SONDAX.INI !!\n\n",
         2},
        {"no card", English + "OUTSoundCard=SoundBlasterPro\n" + Base, "--card none",
         "SoundBlaster card missing or faulty, program aborted !!\n", 2},
        {"bad device", English + "INSoundCard=D/A\n" + Base, "",
         "D/A,none\nWrong value for 'INSoundCard' in SONDAX.INI, program aborted !\n", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("SONDAX.INI", c.ini);
        const Outcome o = run("--headless " + c.args);
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(o.out, Banner + c.report);
        ExpectNoGerman(o.out);
        EXPECT_EQ(o.err, "sondax: " + host::startup_advice(c.code) + "\n");
    }
    std::filesystem::remove(folder / "sondax.000");
    write("SONDAX.INI", Base + English);
    const Outcome o = run("--headless");
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(ends_with(o.out, "\nERROR: SONDAX.000 cannot be loaded !\n")) << o.out;
    ExpectNoGerman(o.out);
}

// Deutsch, an unknown word or no Language= at all: the German original,
// byte for byte.
TEST_F(Language, GermanWithoutTheSettingWithDeutschOrAnUnknownWord)
{
    write("SONDAX.INI", SoundBlasterIni);
    const Outcome german = run_script("");
    ASSERT_EQ(german.code, 0) << german.err;
    EXPECT_TRUE(ends_with(german.out, Farewell)) << german.out;
    EXPECT_NE(german.out.find("L\u00f6sche Edit-Buffer...\n"), std::string::npos) << german.out;
    for (const char* word : {"Deutsch", "Klingon", "en", ""}) {
        SCOPED_TRACE(word);
        write("SONDAX.INI", SoundBlasterIni + "Language=" + word + "\n");
        const Outcome o = run_script("");
        EXPECT_EQ(o.code, 0);
        EXPECT_EQ(o.out, german.out);
    }
    write("SONDAX.INI", "BufferSize=1000\nLanguage=Deutsch\n");
    const Outcome error = run("--headless");
    EXPECT_EQ(error.code, 3);
    EXPECT_EQ(error.out, Banner + "Angabe 'EditSize=' in SONDAX.INI nicht gefunden, Programmabbruch !\n");
}

// The help screen: its title in yellow and its text in white over the box.
TEST_F(Language, EnglishHelpScreen)
{
    write("SONDAX.INI", SoundBlasterIni + English);
    const Outcome o = run_script("key F1\nscreenshot help.png\nkey x\n");
    ASSERT_EQ(o.code, 0) << o.err;
    int width = 0, height = 0;
    const std::vector<uint32_t> help = screenshot("help.png", width, height);
    const std::pair<int, std::string> rows[] = {
        {3, "To play the whole edit buffer, click the Play button"},
        {4, "with the right mouse button; to play the marked area, click"},
        {5, "the Play button with the left mouse button."},
        {6, "Recording works the same way, only with a click on the"},
        {7, "Record button."},
        {8, "The choice 'All  Area  View' sets whether the chosen command"},
        {9, "(or the loading and saving) works on the whole edit memory"},
        {10, "('All'), on the selected red area ('Area') or on the part"},
        {11, "now visible on the screen ('View')."},
    };
    constexpr uint32_t Yellow = 0xFFFF55, White = 0xFFFFFF;
    EXPECT_EQ(ScreenText(help, 2, 1, 19, Yellow), "SONDAX V2.0 - Help ");
    for (const auto& [row, text] : rows) {
        // The text, then blanks to the box's edge: nothing of a longer line is left.
        EXPECT_EQ(ScreenText(help, 2, row, 76, White), text + std::string(76 - text.size(), ' ')) << row;
    }
}

// The error lines of a command: a file cut to the edit buffer's size, and
// an area larger than the clip buffer.
TEST_F(Language, EnglishErrorLines)
{
    const std::string hint = "Key or mouse click to continue.";
    write("SONDAX.INI",
          "EditSize=5000\nBufferSize=50\nDrive=c:\nINSoundCard=SoundBlasterPro\n"
          "OUTSoundCard=SoundBlasterPro\nSB-DMAChannel=1\n"
              + English);
    write("LONG.SND", std::string(7000, '\x40'));
    const Outcome o = run_script(LoadSteps(folder, "LONG.SND")
                                 + "screenshot cut.png\nkey F2\n"
                                   "key shift+F6\nscreenshot clip.png\nkey F2\n");
    ASSERT_EQ(o.code, 0) << o.err;
    const std::pair<const char*, std::string> shots[] = {
        {"cut.png", "Error: file larger than the Edit-Buffer, cut off !!"},
        {"clip.png", "Error: area larger than the Clip-Buffer !!"},
    };
    for (const auto& [png, message] : shots) {
        SCOPED_TRACE(png);
        int width = 0, height = 0;
        const std::vector<uint32_t> pixels = screenshot(png, width, height);
        EXPECT_EQ(ScreenText(pixels, 0, 6, static_cast<int>(message.size())), message);
        EXPECT_EQ(ScreenText(pixels, 0, 7, static_cast<int>(hint.size())), hint);
    }
}

// One message of a catalog: the source files that use it, the original and
// its translation (UTF-8).
struct Message {
    std::string sources, id, translation;
};

// The quoted parts of a line, joined, with the escapes \n, \" and \\ read.
std::string Quoted(const std::string& line)
{
    std::string text;
    const size_t first = line.find('"'), last = line.rfind('"');
    for (size_t i = first + 1; i < last; ++i) {
        if (line[i] != '\\') {
            text += line[i];
            continue;
        }
        ++i;
        text += line[i] == 'n' ? '\n' : line[i];
    }
    return text;
}

std::vector<Message> Catalog(const std::filesystem::path& po)
{
    std::vector<Message> messages;
    std::ifstream in(po);
    Message m;
    std::string* part = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("#:")) m.sources += line.substr(2);
        else if (line.starts_with("msgid ")) part = &(m.id = Quoted(line));
        else if (line.starts_with("msgstr ")) part = &(m.translation = Quoted(line));
        else if (line.starts_with("\"") && part) *part += Quoted(line);
        else if (line.empty() && part) {
            if (!m.id.empty()) messages.push_back(m);
            m = {};
            part = nullptr;
        }
    }
    if (!m.id.empty()) messages.push_back(m);
    return messages;
}

size_t Characters(const std::string& utf8)
{
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// A text drawn on the graphics screen (every one but the start-up lines and
// the farewell of core/, which go to the text screen) takes the place of its
// original: its translation is not longer, so that no box it stands in
// overflows. Each catalog translates every text.
TEST(Catalogs, ScreenTextsAreNoLongerThanTheirOriginals)
{
    size_t catalogs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SONDAX_SOURCE_DIR "/po")) {
        if (entry.path().extension() != ".po") continue;
        ++catalogs;
        const std::vector<Message> messages = Catalog(entry.path());
        EXPECT_GT(messages.size(), 40u) << entry.path();
        for (const Message& m : messages) {
            SCOPED_TRACE(entry.path().filename().string() + ":" + m.sources);
            EXPECT_FALSE(m.translation.empty()) << m.id;
            const bool console = m.sources.find(" core/") != std::string::npos;
            if (!console) {
                EXPECT_LE(Characters(m.translation), Characters(m.id)) << m.translation;
            }
        }
    }
    EXPECT_GE(catalogs, 1u);
}

}  // namespace
}  // namespace e2e
