// The graphics start after initialisation and the way out, on a machine
// with the edit state set up by hand.
#include "tests/machine/fact.h"
#include "tests/ui/view_fixture.h"

#include "core/startup.h"
#include "sound/dsp_access.h"

namespace view_test {
namespace {

// Each Start builds a new machine with the given card and a 100000 buffer. It then copies the
// built panel picture sondax.000 into that machine's folder.
class StartupTest : public ViewFixture {
protected:
    void Start(machine::CardModel card)
    {
        // Tearing down first lets one test call Start once for each case in a loop.
        TearDown();
        StartMachine(card);
        UseBuffer(100000);
        std::filesystem::copy_file(SONDAX_BINARY_DIR "/sondax.000", Folder() / "sondax.000");
    }
    // Runs StartScreen; the exit code if it ended the program, else -1.
    int StartScreenCode()
    {
        // StartScreen ends the program by throwing ProgramExit. Catching it turns the exit into
        // its code, and -1 means StartScreen returned normally.
        try {
            StartScreen();
        } catch (const platform::ProgramExit& e) {
            return e.code;
        }
        return -1;
    }
    std::array<uint8_t, 3> Dac(int entry) { return Pc().vga().dac(static_cast<uint8_t>(entry)); }
    std::string Fact(const std::string& name) { return FactOf(Pc(), name); }
};

TEST_F(StartupTest, OpensTheScreenWithPanelAndWaveform)
{
    Start(machine::CardModel::None);
    EXPECT_EQ(StartScreenCode(), -1);
    // A normal start leaves graphics mode on, display refresh on and the mouse cursor visible.
    EXPECT_TRUE(Pc().vga().graphics());
    EXPECT_TRUE(Pc().vga().refresh_on());
    EXPECT_TRUE(Pc().mouse().visible());
    EXPECT_EQ(Pixel(320, 128), Trace);  // the cleared buffer: one pixel a column
    EXPECT_EQ(Pixel(300, 370), 3);      // the parameter box
    EXPECT_NE(Pixel(60, 420), 0);       // the panel picture
}

// Palette 1, or any number but 2 and 3, changes only entries 2 and 20.
TEST_F(StartupTest, ColourSchemeChangesOnlyItsEntries)
{
    const struct {
        uint32_t pal;
        std::vector<int> changed;
    } cases[] = {{1, {2, 20}}, {0, {2, 20}}, {4, {2, 20}}, {2, {1, 2, 3, 20, 57, 59}}, {3, {1, 2, 3, 20, 57, 59}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pal);
        Start(machine::CardModel::None);
        // Takes a snapshot of all 256 DAC entries after Start and before StartScreen, so the
        // comparison finds only the entries StartScreen wrote.
        std::array<std::array<uint8_t, 3>, 256> defaults;
        for (int i = 0; i < 256; ++i) defaults[i] = Dac(i);
        ES.Pal = c.pal;
        StartScreenCode();
        std::vector<int> changed;
        for (int i = 0; i < 256; ++i) {
            if (Dac(i) != defaults[i]) changed.push_back(i);
        }
        EXPECT_EQ(changed, c.changed);
        // Entry 20 ends at 63, the 6-bit DAC maximum on every channel, whichever palette is
        // chosen.
        EXPECT_EQ(Dac(20), (std::array<uint8_t, 3>{63, 63, 63}));
    }
    // This checks the palette of the last case, palette 3.
    EXPECT_EQ(Dac(57), (std::array<uint8_t, 3>{48, 15, 10}));
}

TEST_F(StartupTest, SpeakerOnlyForSoundBlasterV1AndProOutput)
{
    const struct {
        machine::CardModel card;
        uint8_t out;
        const char* speaker;
    } cases[] = {
        {machine::CardModel::SbPro, 3, "1"}, {machine::CardModel::Sb1, 2, "1"},
        {machine::CardModel::Sb2, 4, "0"},   {machine::CardModel::SbPro, 1, "0"},  // D/A converter output
        {machine::CardModel::SbPro, 0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.out));
        Start(c.card);
        // The card must answer a reset. The port fields are then made absolute by adding the base
        // port, and the speaker is switched off so that only StartScreen can switch it on.
        ASSERT_EQ(SB_reset(), 1u);
        ES.SB_WRITE_COMM_Port += ES.SB_Port;
        ES.SB_DATA_AVAI_Port += ES.SB_Port;
        SB_speaker(0);
        ES.OUTsound = c.out;
        StartScreenCode();
        // Only an SbPro with output 3 and an Sb1 with output 2 end with the speaker on.
        EXPECT_EQ(Fact("hw.speaker"), c.speaker);
    }
}

TEST_F(StartupTest, MissingPanelPictureEndsInTextModeWithCode1)
{
    Start(machine::CardModel::None);
    // Without the picture, StartScreen must exit with code 1, return to text mode and print the
    // error text.
    std::filesystem::remove(Folder() / "sondax.000");
    EXPECT_EQ(StartScreenCode(), 1);
    EXPECT_FALSE(Pc().vga().graphics());
    EXPECT_EQ(console, "FEHLER: SONDAX.000 kann nicht geladen werden !\n");
}

TEST_F(StartupTest, QuitPrgLeavesTextModeWithTheFarewell)
{
    Start(machine::CardModel::None);
    StartScreenCode();
    int code = -1;
    try {
        // QuitPrg also leaves by throwing ProgramExit, here with code 0.
        QuitPrg();
    } catch (const platform::ProgramExit& e) {
        code = e.code;
    }
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(Pc().vga().graphics());
    EXPECT_EQ(console, "SONDAX V2.0 ordnungsgem\u00e4\u00df verlassen.\n");
}

}  // namespace
}  // namespace view_test
