// The machine around the devices: virtual time, deadlines, input polls and
// the idle rule, posted input, quitting and exit, frames and facts.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

#include "machine/mouse_driver.h"
#include "machine/pit.h"
#include "machine/sound/sound_hardware.h"
#include "tests/machine/virtual_pc.h"

namespace machine {
namespace {

constexpr int64_t Us = 1000;

// Counts what the machine asks of it and can act on the n-th poll.
struct FakeDriver : Driver {
    Machine* machine = nullptr;
    int polls = 0;
    int deadlines = 0;
    int text_on_poll = -1;  // post this poll's number as text
    uint8_t text = 'x';
    int64_t rearm_ns = 0;  // set a new deadline this far ahead on each deadline
    void on_input_poll() override
    {
        if (++polls == text_on_poll) machine->post_text(text);
    }
    void on_deadline() override
    {
        ++deadlines;
        if (rearm_ns) machine->set_deadline(machine->clock().now_ns() + rearm_ns);
    }
};

class MachineTest : public ::testing::Test {
protected:
    test::VirtualPc pc;
    Machine& m = *pc;
    FakeDriver driver;

    void SetUp() override
    {
        driver.machine = &m;
        m.set_driver(&driver);
    }
    int64_t elapsed(const std::function<void()>& action)
    {
        int64_t before = m.clock().now_ns();
        action();
        return m.clock().now_ns() - before;
    }
    bool has_fact(const std::string& name, const std::string& value)
    {
        Facts facts;
        m.hardware_facts(facts);
        return std::find(facts.begin(), facts.end(), std::make_pair(name, value)) != facts.end();
    }
};

TEST_F(MachineTest, PortAccessesAndServiceCallsCostABusCycle)
{
    uint16_t x = 0, y = 0;
    EXPECT_EQ(elapsed([&] { m.in8(0x40); }), Pit::AccessNs) << "the timer answers faster";
    EXPECT_EQ(elapsed([&] { m.in8(0x61); }), 1 * Us);
    EXPECT_EQ(elapsed([&] { m.out8(0x21, 0); }), 1 * Us);
    EXPECT_EQ(elapsed([&] { m.out16(0x3CE, 0xFF08); }), 2 * Us);
    EXPECT_EQ(elapsed([&] { m.in8(0x2FF); }), 1 * Us) << "an open bus costs the same";
    EXPECT_EQ(elapsed([&] { m.bios_teletype('a', 15); }), 1 * Us);
    EXPECT_EQ(elapsed([&] { m.mouse_state(x, y); }), 1 * Us);
    EXPECT_EQ(elapsed([&] { m.delay_us(250); }), 250 * Us);
    EXPECT_EQ(elapsed([&] {
                  m.vram_write8(0, 1);
                  m.vram_read8(0);
                  m.low_write8(0x500, 1);
                  m.low_read8(0x500);
              }),
              0);
}

TEST_F(MachineTest, DeadlineFiresOnceWhenTheClockReachesIt)
{
    m.set_deadline(m.clock().now_ns() + 10 * Us);
    for (int i = 0; i < 9; ++i) m.in8(0x21);
    EXPECT_EQ(driver.deadlines, 0);
    m.in8(0x21);
    EXPECT_EQ(driver.deadlines, 1);
    m.delay_us(1000);
    EXPECT_EQ(driver.deadlines, 1);

    driver.rearm_ns = 5 * Us;  // a driver that wants the clock regularly
    m.set_deadline(m.clock().now_ns() + 5 * Us);
    for (int i = 0; i < 20; ++i) m.out8(0x80, 0);
    EXPECT_EQ(driver.deadlines, 1 + 4);
}

TEST_F(MachineTest, RepeatedUnchangedPollsMakeTheProgramIdle)
{
    uint16_t x = 0, y = 0;
    for (int i = 0; i < 10; ++i) {
        m.mouse_state(x, y);
        m.bios_key_waiting();
    }
    EXPECT_FALSE(m.idle());
    for (int i = 0; i < 100; ++i) {
        m.mouse_state(x, y);
        m.bios_key_waiting();
    }
    EXPECT_TRUE(m.idle()) << "the main loop alternating between mouse and keyboard";
    EXPECT_EQ(driver.polls, 220);

    m.post_mouse_position(10, 20);  // a new answer starts the count again
    m.mouse_state(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_FALSE(m.idle());
    for (int i = 0; i < 100; ++i) m.mouse_state(x, y);
    EXPECT_TRUE(m.idle()) << "a drag loop holding still";

    m.post_text('k');
    EXPECT_TRUE(m.bios_key_waiting());
    EXPECT_FALSE(m.idle());
    for (int i = 0; i < 100; ++i) m.bios_key_waiting();
    EXPECT_TRUE(m.idle()) << "a key left waiting is an unchanged answer too";
    EXPECT_EQ(m.bios_read_key() & 0xFF, 'k');
    EXPECT_FALSE(m.idle()) << "reading a key is progress";
}

TEST_F(MachineTest, ReadKeyWaitsForTheDriversInput)
{
    driver.text_on_poll = 5;
    driver.text = 'q';
    int64_t waited = elapsed([&] { EXPECT_EQ(m.bios_read_key() & 0xFF, 'q'); });
    EXPECT_EQ(driver.polls, 5);
    EXPECT_EQ(waited, 5 * Us) << "four empty polls and the read";
}

TEST_F(MachineTest, PostedInputIsAppliedOnTheProgramsThread)
{
    m.post_key(PcKey::LeftCtrl, true);
    EXPECT_EQ(m.memory().read(0x418) & 1, 0) << "queued, not yet applied";
    EXPECT_EQ(m.low_read8(0x418) & 1, 1) << "the engines read the flags directly";

    m.post_mouse_buttons(1);
    m.post_mouse_buttons(0);
    m.post_mouse_buttons(1);
    m.apply_posted_input();
    EXPECT_EQ(m.mouse().buttons(), 1);
    EXPECT_EQ(m.mouse_presses(0), 2);
}

TEST(MachineMouse, CallsWithoutADriverDoNothing)
{
    Options options;
    options.mouse = false;
    test::VirtualPc no_mouse(options);
    EXPECT_EQ(no_mouse->mouse_reset(), 0);
    no_mouse->mouse_show();
    no_mouse->post_mouse_buttons(1);
    uint16_t x = 7, y = 8;
    EXPECT_EQ(no_mouse->mouse_state(x, y), 0);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(no_mouse->mouse_presses(0), 0);
    Frame frame;
    no_mouse->capture_frame(frame);
    EXPECT_FALSE(frame.pointer_visible);
}

TEST_F(MachineTest, ExitThrowsTheCodeAndPublishesAFrame)
{
    m.bios_set_mode(0x12);
    m.vram_write8(0, 0xFF);
    Frame seen;
    EXPECT_FALSE(m.latest_frame(seen)) << "headless: nothing published while running";
    try {
        m.exit(3);
        FAIL() << "exit returned";
    } catch (const platform::ProgramExit& e) {
        EXPECT_EQ(e.code, 3);
    }
    ASSERT_TRUE(m.latest_frame(seen));
    EXPECT_TRUE(seen.graphics);
    EXPECT_EQ(seen.planes[0], 0xFF);
    EXPECT_FALSE(m.latest_frame(seen)) << "nothing newer";
}

TEST_F(MachineTest, QuitRequestWithoutAHandlerEndsWithCodeZero)
{
    m.request_quit();
    m.in8(0x21);  // not an input poll
    try {
        m.bios_key_waiting();
        FAIL() << "no exit";
    } catch (const platform::ProgramExit& e) {
        EXPECT_EQ(e.code, 0);
    }
}

std::atomic<int> quit_handler_calls{0};
void quit_handler()
{
    ++quit_handler_calls;
    throw platform::ProgramExit{4};
}

TEST_F(MachineTest, QuitRequestRunsTheHandlerOnce)
{
    m.set_quit_handler(quit_handler);
    m.request_quit();
    uint16_t x, y;
    EXPECT_THROW(m.mouse_state(x, y), platform::ProgramExit);
    EXPECT_EQ(quit_handler_calls, 1);
    m.bios_key_waiting();
    EXPECT_EQ(quit_handler_calls, 1);
}

TEST_F(MachineTest, CapturedFrameShowsScreenAndPointer)
{
    m.bios_set_mode(0x12);
    m.mouse_reset();
    m.mouse_show();
    m.post_mouse_position(100, 50);
    m.apply_posted_input();
    m.bios_set_dac(7, 1, 2, 3);
    m.bios_refresh(false);
    Frame frame;
    m.capture_frame(frame);
    EXPECT_TRUE(frame.graphics);
    EXPECT_FALSE(frame.refresh_on);
    EXPECT_TRUE(frame.pointer_visible);
    EXPECT_EQ(frame.pointer_x, 100);
    EXPECT_EQ(frame.pointer_y, 50);
    EXPECT_EQ(frame.attribute[6], 20);
    EXPECT_EQ(frame.dac[7 * 3 + 2], 3);
    m.mouse_hide();
    m.capture_frame(frame);
    EXPECT_FALSE(frame.pointer_visible);
}

TEST_F(MachineTest, HardwareFacts)
{
    EXPECT_TRUE(has_fact("hw.video", "text"));
    m.bios_set_mode(0x12);
    m.bios_set_dac(20, 255, 255, 255);
    m.bios_refresh(false);
    m.mouse_reset();
    m.mouse_x_range(285, 445);
    m.mouse_y_range(75, 215);
    EXPECT_TRUE(has_fact("hw.video", "graphics"));
    EXPECT_TRUE(has_fact("hw.refresh", "0"));
    EXPECT_TRUE(has_fact("hw.dac[20]", "63,63,63"));
    EXPECT_TRUE(has_fact("hw.dac[62]", "63,63,21"));
    EXPECT_FALSE(has_fact("hw.dac[6]", "42,21,0")) << "only the entries on screen";
    EXPECT_TRUE(has_fact("hw.mouse", "320,215,0,0"));
    EXPECT_TRUE(has_fact("hw.mouse.range", "285,75,445,215"));
    Facts facts;
    m.hardware_facts(facts);
    EXPECT_EQ(std::count_if(facts.begin(), facts.end(), [](auto& f) { return f.first.starts_with("hw.dac["); }), 16);
}

// A machine in window mode (no host of virtual time) in the folder of a
// virtual PC, with the console silenced.
Options RealTimeOptions(const test::VirtualPc& folder, CardModel card)
{
    Options options;
    options.card = card;
    options.start_directory = folder.directory.string();
    options.console = [](const std::string&) {};
    return options;
}

// Window mode: an idle program sleeps in its polls and wakes for input from
// the host's thread; the host sees frames meanwhile.
TEST(MachineRealTime, IdleProgramWakesForPostedInput)
{
    test::VirtualPc unused;  // for its directory
    Machine m(RealTimeOptions(unused, CardModel::None), nullptr, nullptr);
    m.bios_set_mode(0x12);
    while (!m.idle()) m.bios_key_waiting();

    auto started = std::chrono::steady_clock::now();
    m.bios_key_waiting();
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(3)) << "slept";
    Frame frame;
    EXPECT_TRUE(m.latest_frame(frame));
    EXPECT_TRUE(frame.graphics);

    std::thread host([&m] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m.post_text('w');
    });
    EXPECT_EQ(m.bios_read_key() & 0xFF, 'w');
    host.join();
}

// Window mode: an idle program hands the host a frame when the picture has
// changed since the last one (display memory, DAC, pointer), not at every
// rest.
TEST(MachineRealTime, IdleProgramPublishesOnlyChangedPictures)
{
    test::VirtualPc unused;  // for its directory
    Machine m(RealTimeOptions(unused, CardModel::None), nullptr, nullptr);
    m.bios_set_mode(0x12);
    m.mouse_reset();
    m.mouse_show();
    const auto rest_and_look = [&m](Frame& frame) {
        while (!m.idle()) m.bios_key_waiting();
        m.bios_key_waiting();
        return m.latest_frame(frame);
    };
    Frame frame;
    ASSERT_TRUE(rest_and_look(frame)) << "the first rest shows the screen";
    EXPECT_FALSE(rest_and_look(frame)) << "nothing changed";
    m.vram_write8(0, 0xFF);
    ASSERT_TRUE(rest_and_look(frame));
    EXPECT_EQ(frame.planes[0], 0xFF);
    m.bios_set_dac(1, 10, 20, 30);
    ASSERT_TRUE(rest_and_look(frame));
    EXPECT_EQ(frame.dac[3], 10);
    m.post_mouse_position(100, 50);
    ASSERT_TRUE(rest_and_look(frame));
    EXPECT_EQ(frame.pointer_x, 100);
    EXPECT_FALSE(rest_and_look(frame));
}

// Window mode: a program that has waited a while rests long in its polls,
// yet every click as short as the window lets one be (50 ms) reaches it,
// also one that arrives while it rests in a keyboard poll after its mouse
// poll has answered.
TEST(MachineRealTime, ShortClicksReachAProgramThatRestsLong)
{
    test::VirtualPc unused;  // for its directory
    Machine m(RealTimeOptions(unused, CardModel::None), nullptr, nullptr);
    m.bios_set_mode(0x12);
    m.mouse_reset();
    constexpr int Clicks = 5;
    std::atomic<bool> done{false};
    std::thread host([&m, &done] {
        for (int i = 0; i < Clicks; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));  // the program settles
            m.post_mouse_buttons(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            m.post_mouse_buttons(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        done = true;
    });
    // As a screen that waits for a click or a key polls.
    int presses = 0;
    bool held = false;
    while (!done) {
        uint16_t x, y;
        const bool down = m.mouse_state(x, y) != 0;
        presses += down && !held;
        held = down;
        m.bios_key_waiting();
    }
    host.join();
    EXPECT_EQ(presses, Clicks);
}

std::chrono::nanoseconds ThreadCpuTime()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// Window mode: a program that only reads the DMA count while a block plays
// rests between reads instead of spinning a core, and still sees the block
// end about when it is due.
TEST(MachineRealTime, CountPollingRestsWhileABlockPlays)
{
    test::VirtualPc unused;  // for its directory
    Machine m(RealTimeOptions(unused, Options{}.card), nullptr, nullptr);
    auto dsp_write = [&m](uint8_t value) {
        while (m.in8(0x22C) & 0x80) {
        }
        m.out8(0x22C, value);
    };
    // Channel 1 reads 2400 bytes from 0x90000; the DSP plays them at 12000 Hz.
    for (auto [port, value] : std::initializer_list<std::pair<uint16_t, uint8_t>>{{0x0A, 5},
                                                                                  {0x0C, 0},
                                                                                  {0x0B, 0x49},
                                                                                  {0x02, 0},
                                                                                  {0x02, 0},
                                                                                  {0x83, 9},
                                                                                  {0x03, 0x5F},
                                                                                  {0x03, 0x09},
                                                                                  {0x0A, 1}})
        m.out8(port, value);
    for (uint8_t value : {0x40, 173, 0x14, 0x5F, 0x09}) dsp_write(value);
    const auto started = std::chrono::steady_clock::now();
    const auto cpu_started = ThreadCpuTime();

    while (m.sound().transfer_running()) m.in8(0x03);
    const auto took = std::chrono::steady_clock::now() - started;
    const auto busy = ThreadCpuTime() - cpu_started;
    EXPECT_GE(took, std::chrono::milliseconds(195)) << "2400 bytes at 83 us";
    EXPECT_LT(took, std::chrono::milliseconds(400));
    // It spins only in the last few milliseconds before the block's end.
    EXPECT_LT(busy, took / 4) << "busy " << busy.count() << " ns of " << took.count() << " ns";
}

}  // namespace
}  // namespace machine
