// The main loop's key table, panel regions and mixer sliders, run against a
// machine with the edit state set up by hand.
#include "tests/ui/view_fixture.h"
#include "tests/machine/fact.h"

#include "core/main_loop.h"
#include "core/state_dump.h"
#include "machine/port_bus.h"
#include "sound/dsp_access.h"
#include "sound/mixer_access.h"
#include "ui/view.h"

namespace view_test {
namespace {

// Click moves the emulated pointer before running the region, because commands that poll the mouse
// read its position from the machine rather than from their arguments; RunRegion returns true only
// when the loop is to quit.
class MainLoopTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // With this buffer, the full view's end is 100000, as the zoom tests expect.
        UseBuffer(100000);
    }
    // A press that is released before the command polls again.
    bool Click(int x, int y, uint16_t buttons)
    {
        Pc().mouse().move_to(x, y);
        return RunRegion(static_cast<uint16_t>(x), static_cast<uint16_t>(y), buttons);
    }
    std::string Fact(const std::string& name) { return FactOf(Pc(), name); }
};

// PlaySpeed before the key, the key code, and PlaySpeed after it.
struct RateCase {
    uint32_t from;
    uint32_t key;
    uint32_t to;
};

TEST_F(MainLoopTest, ArrowKeysStepTheRateWithinItsLimits)
{
    // The cases follow the table: one key adds 100, capped at 100000 (150000 falls back to
    // 100000); another subtracts 100 with a floor of 2000 (500 rises to 2000); 0x173 and 0x174
    // reach the same limits from further away; 0x147 resets to 12000.
    const RateCase cases[] = {
        // clang-format off
        {12000, 0x14B, 12100},  {99950, 0x14B, 100000}, {150000, 0x14B, 100000},
        {12000, 0x14D, 11900},  {2050, 0x14D, 2000},    {500, 0x14D, 2000},
        {99500, 0x173, 100000}, {2500, 0x174, 2000},    {800, 0x174, 2000},
        // clang-format on
        {30000, 0x147, 12000},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
        ES.PlaySpeed = c.from;
        RunKey(c.key);
        EXPECT_EQ(ES.PlaySpeed, c.to);
    }
}

// x 300 lies in the Speed + region and x 400 in Speed -. Button 1 steps by 100 and button 2 by
// 1000 (12000 to 13000). The 45000 cap applies only to raising: 60000 lowered becomes 59900.
TEST_F(MainLoopTest, SpeedButtonsStopAt45000)
{
    const struct {
        uint32_t from;
        int x;
        uint16_t buttons;
        uint32_t to;
    } cases[] = {
        {12000, 300, 1, 12100}, {12000, 300, 2, 13000}, {44950, 300, 1, 45000}, {60000, 300, 1, 45000},
        {12000, 400, 1, 11900}, {2900, 400, 4, 2000},   {60000, 400, 1, 59900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " at " + std::to_string(c.x));
        ES.PlaySpeed = c.from;
        // A speed button never asks the loop to quit.
        EXPECT_FALSE(Click(c.x, 330, c.buttons));
        EXPECT_EQ(ES.PlaySpeed, c.to);
    }
}

TEST_F(MainLoopTest, FullViewKeepsTheScrolledStartOfLevelZero)
{
    ES.VOClast = 40000;
    ES.Zoom[0][0] = 500;
    ES.ZoomNr = 3;
    // Ctrl+X ends the full view at the buffer's size, 100000, while 'X' below ends it at VOClast,
    // 40000; both keep the start of 500.
    RunKey(0x18);  // Ctrl+X
    EXPECT_EQ(ES.ZoomNr, 0);
    EXPECT_EQ(ES.Zoom[0][0], 500u);
    EXPECT_EQ(ES.Zoom[1][0], 100000u);
    ES.ZoomNr = 2;
    RunKey('X');
    EXPECT_EQ(ES.ZoomNr, 0);
    EXPECT_EQ(ES.Zoom[0][0], 500u);
    EXPECT_EQ(ES.Zoom[1][0], 40000u);
}

TEST_F(MainLoopTest, ZoomOutButtonByMouseButton)
{
    const struct {
        uint16_t buttons;
        uint8_t level;
        uint32_t end;
    } cases[] = {{1, 1, 5000}, {2, 0, 100000}, {3, 0, 100000}, {4, 0, 100000}, {5, 2, 3000}, {6, 2, 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons);
        // Set again on every pass, because each click changes the level that the next case starts
        // from.
        ES.ZoomNr = 2;
        ES.Zoom[1][0] = 7000;
        ES.Zoom[1][1] = 5000;
        ES.Zoom[1][2] = 3000;
        Click(400, 280, c.buttons);
        EXPECT_EQ(ES.ZoomNr, c.level);
        EXPECT_EQ(ES.Zoom[1][ES.ZoomNr], c.end);
    }
}

TEST_F(MainLoopTest, ToggleKeys)
{
    RunKey('s');
    EXPECT_EQ(ES.Stereo, 1);
    RunKey('s');
    EXPECT_EQ(ES.Stereo, 0);
    RunKey('d');
    EXPECT_EQ(ES.DispCurrent, 0);
    RunKey('D');
    EXPECT_EQ(ES.FullOszi, 1);
    RunKey('b');
    EXPECT_EQ(ES.Sek, 1);
    RunKey('B');
    EXPECT_EQ(ES.Sek, 0);
    RunKey(0x13F);  // F5
    EXPECT_EQ(ES.Repeat, 1);
    RunKey(0x13F);
    EXPECT_EQ(ES.Repeat, 0);
}

TEST_F(MainLoopTest, KeysOutsideTheTableChangeNothing)
{
    std::string before;
    // The state is dumped once, so any change made by an earlier key also fails every later key.
    DumpEditState(before);
    const uint32_t unlisted[] = {'q', 'f', 'g', 'i', '3', '6', 'Y', 0x1B, 0x148, 0x150, 0x149, 0x14F, 0x196};
    for (uint32_t key : unlisted) {
        RunKey(key);
        std::string after;
        DumpEditState(after);
        EXPECT_EQ(after, before) << "key " << key;
    }
}

TEST_F(MainLoopTest, QuitRegionAsksTheLoopToQuit)
{
    // Both points lie in the Quit region, x 0-119 and y 406-450, and any mouse button quits.
    EXPECT_TRUE(Click(50, 420, 1));
    EXPECT_TRUE(Click(119, 450, 2));
    EXPECT_FALSE(Click(120, 420, 1));  // the record button
    EXPECT_FALSE(Click(50, 455, 1));   // between the rows
}

// The press is released before the slider loop polls: the release position
// sets the value.
TEST_F(MainLoopTest, StoredMarkSlot11AlsoEntersSliderMode)
{
    ES.Auss0 = 300;
    ES.Auss1 = 700;
    EXPECT_FALSE(Click(453, 470, 2));
    EXPECT_EQ(ES.Auss[11][0], 300u);
    EXPECT_EQ(ES.Auss[11][1], 700u);
    EXPECT_EQ(ES.MasterVOLl, 2u);  // 15 - (470 - 373) / 7
    EXPECT_EQ(ES.MasterVOLr, 15u);
    // Slot 10 is untouched, so only slot 11 took the marks.
    EXPECT_EQ(ES.Auss[10][0], 0u);
}

// Runs the loop until the program ends; returns its exit code.
int RunUntilExit()
{
    // MainLoop ends the program only by throwing ProgramExit; the exit code travels in the
    // exception.
    try {
        MainLoop();
    } catch (const platform::ProgramExit& e) {
        return e.code;
    }
}

// The exact console text that the quit path leaves, with its two non-ASCII letters escaped.
constexpr const char* Farewell = "SONDAX V2.0 ordnungsgem\u00e4\u00df verlassen.\n";

TEST_F(MainLoopTest, ClosingTheWindowEndsThroughQuitPrg)
{
    // The pointer rests with no button held for five polls, and then the window is asked to close;
    // the program must leave graphics mode and print the farewell.
    script->add(320, 100, 0, 5);
    script->look([&] { Pc().request_quit(); });
    EXPECT_EQ(RunUntilExit(), 0);
    EXPECT_EQ(console, Farewell);
    EXPECT_FALSE(Pc().vga().graphics());
}

TEST_F(MainLoopTest, QuitButtonQuitsAfterTheRelease)
{
    bool polled_while_held = false;
    script->add(60, 420, 1, 5);
    // The console is still empty while the button is held, which shows that quitting waits for the
    // release.
    script->look([&] { polled_while_held = console.empty(); });
    script->add(60, 420, 0);
    EXPECT_EQ(RunUntilExit(), 0);
    EXPECT_TRUE(polled_while_held);
    EXPECT_EQ(console, Farewell);
}

// Records port writes.
class PortProbe final : public machine::PortDevice {
public:
    // Reads return FFh as from an empty port; writes are counted by the low four bits of the port.
    uint8_t read(uint16_t) override { return 0xFF; }
    void write(uint16_t port, uint8_t) override { ++writes[port & 0x0F]; }
    int writes[16] = {};
};

// Before a card is found the mixer ports are offsets: ports 4 and 5 are
// the DMA controller's and must not be written.
TEST_F(MainLoopTest, SlidersWithoutACardLeaveThePortsAlone)
{
    PortProbe probe;
    // Only ports 4 and 5 go to the probe, and they are unmapped at the end so that later tests see
    // the bus as before.
    Pc().bus().map(4, 2, &probe);
    Click(470, 380, 1);
    EXPECT_EQ(ES.MasterVOLl, 14u);
    EXPECT_EQ(probe.writes[4] + probe.writes[5], 0);
    Pc().bus().unmap(4, 2);
}

class SliderTest : public MainLoopTest {
protected:
    void SetUp() override
    {
        StartMachine(machine::CardModel::SbPro);
        UseBuffer(100000);
        // SB_reset leaves the mixer port fields as offsets from the found base; only the two mixer
        // ports are made absolute, because the sliders write only those.
        ASSERT_EQ(SB_reset(), 1u);
        ES.SB_MIX_REG_Port += ES.SB_Port;
        ES.SB_MIX_DATA_Port += ES.SB_Port;
    }
    // A drag from (x, y) to (x, to_y), then the release there.
    void Drag(int x, int y, int to_y, uint8_t buttons)
    {
        // The press is held at the start for two polls, dragged to to_y for two more, then
        // released there; the slider takes its value from the release row.
        script->add(x, y, buttons, 2);
        script->add(x, to_y, buttons, 2);
        script->add(x, to_y, 0);
        Click(x, y, buttons);
    }
};

struct SliderCase {
    const char* name;
    int x, to_y;
    uint8_t buttons;
    const char* mixer_register;
    const char* mixer_value;
};

TEST_F(SliderTest, DragsWriteTheMixer)
{
    const SliderCase cases[] = {
        {"master left", 470, 380, 1, "hw.mixer[0x32]", "239"},   // 14 * 16 + 15
        {"master right", 500, 450, 1, "hw.mixer[0x32]", "244"},  // 15 * 16 + 4
        {"master both", 470, 450, 2, "hw.mixer[0x32]", "68"},    // 4 * 16 + 4
        {"line right", 540, 390, 1, "hw.mixer[0x2E]", "253"},    // 15 * 16 + 13
        {"voice left", 560, 380, 1, "hw.mixer[0x04]", "239"},
        {"cd", 600, 400, 1, "hw.mixer[0x08]", "204"},  // 12 * 17
        {"mic", 615, 374, 2, "hw.mixer[0x0A]", "7"},   // 15 / 2
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Drag(c.x, 476, c.to_y, c.buttons);
        EXPECT_EQ(Fact(c.mixer_register), c.mixer_value);
        // Master goes back to full on both sides and in register 32h, so each case starts from the
        // same mixer.
        ES.MasterVOLl = ES.MasterVOLr = 15;
        SetMixPort(0x32, 0xFF);
    }
    EXPECT_EQ(ES.CDVOL, 12u);
    // The slider value is kept whole in the state, while the card's register shows 7 for it.
    EXPECT_EQ(ES.MicVOL, 15u);
    EXPECT_EQ(ES.VOCVOLl, 14u);
    EXPECT_EQ(ES.LineVOLl, 15u);
}

TEST_F(SliderTest, KnobMovesWithTheValue)
{
    Drag(470, 476, 380, 1);  // master left to 14: knob rows 380-386 at column 481
    // Value v's knob starts at row 373 + (15 - v) * 7: 380 for 14, and 471 for 1, whose row 474
    // must now be black.
    EXPECT_EQ(Pixel(481 + 5, 382), 15);
    EXPECT_EQ(Pixel(481 + 5, 373 + 98 + 3), 0);  // value 1's rows erased
}

}  // namespace
}  // namespace view_test
