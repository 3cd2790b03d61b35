#include "machine/machine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <optional>
#include <thread>

#include "machine/bios_video.h"
#include "machine/dos_files.h"
#include "machine/frame_mailbox.h"
#include "machine/host_input.h"
#include "machine/keyboard.h"
#include "machine/mouse_driver.h"
#include "machine/pic.h"
#include "machine/pit.h"
#include "machine/program_lag.h"
#include "machine/sound/sound_hardware.h"
#include "machine/steady_poll_skip.h"
#include "machine/vga.h"

namespace machine {

namespace {

// Polls in a row with an unchanged answer after which the program counts as
// waiting for input.
constexpr int IdlePollThreshold = 64;
// Window mode: how often the program's thread hands the host a new frame
// while it runs, and how long an idle poll sleeps at most.
constexpr int64_t FramePublishIntervalNs = 10'000'000;
constexpr int64_t IdleWaitNs = 20'000'000;  // input wakes it at once
// Once the picture has stood still this long while the program waits, only
// input, a quit request or the driver's deadline can bring anything new: the
// rests grow longer (they still end at once on input).
constexpr int64_t SettleNs = 500'000'000;
constexpr int64_t StillWaitNs = 250'000'000;
constexpr unsigned CallsBetweenFrameChecks = 256;
// Window mode: a program that only reads ports while a transfer runs (a
// wait on the DMA count) rests after this many reads in a row, at most
// PollRest, and not into the last EventLead before the card's next event
// (the end of a block). A busy host may wake it late, which the program's
// time absorbs (see ProgramLag); a thread that spins long before the event
// loses its turn to the busy ones instead. Shorter rests are not worth a
// sleep.
constexpr unsigned SpinReads = 64;
constexpr int64_t PollRestNs = 1'000'000;
constexpr int64_t EventLeadNs = 500'000;
constexpr int64_t ShortestRestNs = 200'000;
// Real-time delays longer than this sleep first and spin only at the end.
constexpr auto DelaySpinTime = std::chrono::milliseconds(1);
constexpr int64_t NoDeadline = std::numeric_limits<int64_t>::max();

// Input polls whose answers are compared with the previous answer of the same kind.
enum class PollKind { KeyWaiting, MouseState, MousePresses };
constexpr size_t MousePressButtons = 3;
constexpr size_t PollKindCount = 2 + MousePressButtons;

std::array<std::string, 8> drives_of(const Options& options)
{
    std::array<std::string, 8> drives = options.drives;
    if (drives[2].empty()) drives[2] = options.start_directory;
    return drives;
}

BiosVideo::ConsoleSink console_of(const Options& options)
{
    if (options.console) return options.console;
    return [](const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    };
}

std::string join(std::initializer_list<int> values)
{
    std::string text;
    for (int v : values) {
        if (!text.empty()) text += ',';
        text += std::to_string(v);
    }
    return text;
}

}  // namespace

struct Machine::State {
    State(const Options& options_in, AudioOut* audio_out, AudioIn* audio_in)
        : options(options_in),
          clock(options.virtual_time ? Clock::Mode::Virtual : Clock::Mode::Real),
          video(vga, options.vga, console_of(options)),
          keyboard(memory),
          mouse(options.mouse),
          pit(clock),
          dos(drives_of(options)),
          sound(options, clock, bus, memory, audio_out, audio_in),
          audio_in(audio_in),
          lag(clock, audio_out ? audio_out->lead_ns() : ProgramLag::LongestNs)
    {
    }

    // Devices.
    Options options;
    Clock clock;
    PortBus bus;
    Memory memory;
    Vga vga;
    BiosVideo video;
    Keyboard keyboard;
    MouseDriver mouse;
    Pit pit;
    Pic pic;
    DosFiles dos;
    SoundHardware sound;
    AudioIn* audio_in;  // may be null
    // Window mode: the host's hold-ups of the program's thread.
    ProgramLag lag;

    // Who feeds the program (headless script) and when it wants the clock.
    Driver* driver = nullptr;
    int64_t deadline_ns = NoDeadline;
    void (*quit_handler)() = nullptr;

    // Idle detection.
    std::array<std::optional<uint64_t>, PollKindCount> last_answer{};
    int same_answer_polls = 0;

    // Virtual time: loops that only poll the sound hardware pass in steps.
    SteadyPollSkip polls;

    // Input posted by the host, applied on the program's thread.
    HostInput host_input;

    // Frames for the window host.
    FrameMailbox frames;
    std::function<void()> frame_listener;
    unsigned calls_since_frame_check = 0;
    int64_t last_publish_ns = 0;
    // What the latest published frame shows, to tell whether the screen
    // changed since.
    struct Shown {
        uint64_t vga_changes = 0;
        int pointer_x = -1, pointer_y = -1;
        bool pointer_visible = false;
        bool operator==(const Shown&) const = default;
    };
    Shown last_shown;
    // What the picture showed at the latest idle rest, and since when it
    // and the input have stood still.
    Shown rest_shown;
    int64_t still_since_ns = 0;

    // Port reads since the last write of any kind (window mode).
    unsigned reads_without_write = 0;

    // Input starts a new still period: the program reacts at its next
    // polls, which must not be long rests (a short click lasts 50 ms).
    void apply_posted_input()
    {
        if (!host_input.pending()) return;
        for (const PostedInput& input : host_input.take()) apply(input);
        still_since_ns = clock.now_ns();
    }

    void apply(const PostedInput& input)
    {
        switch (input.kind) {
        case PostedInput::Kind::Key: keyboard.key(input.key, input.down); break;
        case PostedInput::Kind::Text: keyboard.text(input.value); break;
        case PostedInput::Kind::MousePosition: mouse.move_to(input.x, input.y); break;
        case PostedInput::Kind::MouseButtons: mouse.set_buttons(input.value); break;
        }
    }

    // A port write in its bus cycle. The VGA's register ports, written
    // several times a pixel, are called directly rather than through the bus.
    void write_port(uint16_t port, uint8_t value)
    {
        note_hold_up();
        sound.catch_up();
        note_port(port);
        PortDevice* device = bus.device_at(port);
        if (device == &vga) vga.write(port, value);
        else if (device) device->write(port, value);
        reads_without_write = 0;
        spend_ns(bus.access_ns(port));
    }

    // A word write to a VGA register (index, then data) whose two bus
    // cycles end before any sound work or deadline falls due: what the two
    // byte writes would do, with the bookkeeping done once. False when it
    // has to go byte by byte.
    bool write_vga_word(uint16_t port, uint16_t value)
    {
        const uint16_t data_port = static_cast<uint16_t>(port + 1);
        if (bus.device_at(port) != &vga || bus.device_at(data_port) != &vga) return false;
        const int64_t ns = bus.access_ns(port) + bus.access_ns(data_port);
        if (clock.now_ns() + ns >= std::min(sound.next_work_ns(), deadline_ns)) return false;
        note_hold_up();
        other_activity();
        vga.write_word(port, value);
        reads_without_write = 0;
        spend_ns(ns);
        return true;
    }

    // Does accesses from the start of list for as long as each would take
    // the fast way on its own: words to a VGA register pair whose bus
    // cycles end before any sound work or deadline falls due, or a display
    // memory rewrite (no bus time). The bookkeeping is done once. Returns
    // how many it did; the next one, if any, holds words to go one by one.
    size_t run_fast_accesses(const platform::BusAccess* list, size_t count)
    {
        note_hold_up();
        const int64_t room = std::min(sound.next_work_ns(), deadline_ns) - clock.now_ns();
        int64_t ns = 0;
        bool rewrote = false;
        uint32_t vga_port = 0x10000;  // the last index port found on the VGA (none yet), and its word's time
        int64_t word_ns = 0;
        size_t i = 0;
        for (; i < count; ++i) {
            const platform::BusAccess& access = list[i];
            if (access.kind == platform::BusAccess::Kind::OutWords) {
                if (access.address != vga_port) [[unlikely]] {
                    const uint16_t data_port = static_cast<uint16_t>(access.address + 1);
                    if (bus.device_at(access.address) != &vga || bus.device_at(data_port) != &vga) break;
                    vga_port = access.address;
                    word_ns = bus.access_ns(access.address) + bus.access_ns(data_port);
                }
                const size_t words = std::min<size_t>(access.count, platform::BusAccess::MaxWords);
                if (ns + static_cast<int64_t>(words) * word_ns >= room) [[unlikely]] break;
                for (size_t k = 0; k < words; ++k) vga.write_word(access.address, access.words[k]);
                ns += static_cast<int64_t>(words) * word_ns;
            } else if (access.count != 0) {
                vga.cpu_rewrite_run(access.address, access.step, access.count);
                rewrote = true;
            }
        }
        if (ns == 0 && !rewrote) return i;  // every bus word takes time
        other_activity();
        reads_without_write = 0;
        if (ns > 0) spend_ns(ns);
        return i;
    }

    // One ISA bus cycle or BIOS call: time moves on, a deadline may fire.
    void spend_bus_cycle()
    {
        other_activity();
        spend_ns(Clock::PortAccessNs);
    }

    // Window mode, before an access: the host may have held the thread up
    // since the last one, and what the access sees or writes is stamped
    // with the program's time.
    void note_hold_up()
    {
        if (!clock.is_virtual()) lag.access();
    }

    // Tells the timer about everything a program does besides using it.
    void note_port(uint16_t port)
    {
        polls.other();
        if (static_cast<uint16_t>(port - Pit::FirstPort) >= Pit::PortCount) pit.other_activity();
    }

    // Tells the timer and the poll skip about everything a program does
    // besides polling them.
    void other_activity()
    {
        pit.other_activity();
        polls.other();
    }

    // Virtual time: a read of a steady port, perhaps in a loop whose rounds
    // can pass in one step (SteadyPollSkip). An odd number of them is
    // followed by one round read again, for the flip-flops it turns. The
    // last of them may end on the deadline, which then comes as it would
    // have after that read.
    void after_steady_read(uint16_t port, uint8_t value)
    {
        const int64_t ns = bus.access_ns(port);
        const int64_t rounds = polls.port_read(port, value, clock.now_ns() - ns, ns, [this] {
            return std::min(sound.steady_until_ns(), deadline_ns);
        });
        if (rounds == 0) return;
        clock.advance_ns(rounds * polls.round_ns());
        if (rounds % 2 == 1) polls.read_round([this](uint16_t round_port) { bus.read(round_port); });
        after_time_moved();
    }

    void spend_ns(int64_t ns)
    {
        clock.advance_ns(ns);
        after_time_moved();
    }

    // Runs after every access, so the rare work is kept out of line.
    void after_time_moved()
    {
        if (deadline_ns != NoDeadline && clock.now_ns() >= deadline_ns) [[unlikely]]
            reach_deadline();
        if (!clock.is_virtual() && ++calls_since_frame_check >= CallsBetweenFrameChecks) publish_if_due();
    }

    [[gnu::noinline]] void reach_deadline()
    {
        deadline_ns = NoDeadline;
        polls.other();  // the driver may change what the loop reads
        if (driver) driver->on_deadline();
    }

    [[gnu::noinline]] void publish_if_due()
    {
        calls_since_frame_check = 0;
        if (clock.now_ns() - last_publish_ns >= FramePublishIntervalNs) publish_frame();
    }

    // Start of a keyboard or mouse poll: host input, the driver, a quit request.
    void begin_input_poll()
    {
        apply_posted_input();
        if (driver) {
            driver->on_input_poll();
            apply_posted_input();
        }
        if (host_input.take_quit_request()) quit();
    }

    void quit()
    {
        if (quit_handler) {
            quit_handler();
            return;
        }
        publish_frame();
        throw platform::ProgramExit{0};
    }

    void end_input_poll(size_t kind, uint64_t answer)
    {
        if (last_answer[kind] == answer) {
            same_answer_polls = std::min(same_answer_polls + 1, IdlePollThreshold);  // no overflow when idle for long
        } else {
            last_answer[kind] = answer;
            same_answer_polls = 0;
        }
        spend_bus_cycle();
        if (!clock.is_virtual() && idle()) wait_for_input();
    }

    void reset_idle_count()
    {
        same_answer_polls = 0;
        last_answer.fill(std::nullopt);
    }

    bool idle() const { return same_answer_polls >= IdlePollThreshold && !sound.transfer_running(); }

    // The program only waits: let the core rest until input comes or a few
    // milliseconds pass. The host gets the picture if it changed.
    void wait_for_input()
    {
        if (picture_changed()) publish_frame();
        if (audio_in) audio_in->rest();
        host_input.wait(std::chrono::nanoseconds(idle_rest_ns()));
        lag.drop();
    }

    // Short while the picture moves, longer once it stands still; never past
    // the driver's deadline.
    int64_t idle_rest_ns()
    {
        const int64_t now = clock.now_ns();
        if (last_shown != rest_shown) {
            rest_shown = last_shown;
            still_since_ns = now;
        }
        const int64_t rest = now - still_since_ns >= SettleNs ? StillWaitNs : IdleWaitNs;
        return std::clamp<int64_t>(deadline_ns - now, 0, rest);
    }

    Shown shown_now() const { return {vga.changes(), mouse.x(), mouse.y(), mouse.installed() && mouse.visible()}; }
    bool picture_changed() const { return frames.serial() == 0 || shown_now() != last_shown; }

    // A read of a polling loop. On the real bus each read takes its
    // microsecond and the count moves on between them; here the loop sleeps
    // instead of spinning a host core, and sees the count moved on as far.
    // Input ends the rest at once.
    void after_port_read()
    {
        if (clock.is_virtual() || ++reads_without_write < SpinReads) return;
        reads_without_write = 0;
        if (!sound.transfer_running()) return;  // the short waits on a quiet card stay exact
        const int64_t now = clock.now_ns();
        const int64_t rest = std::min(sound.next_event_ns() - EventLeadNs - now, PollRestNs);
        if (rest < ShortestRestNs) return;
        host_input.wait(std::chrono::nanoseconds(rest));
        lag.rested(now + rest);
    }

    void fill_frame(Frame& frame) const
    {
        vga.copy_to_frame(frame);
        frame.pointer_x = mouse.x();
        frame.pointer_y = mouse.y();
        frame.pointer_visible = mouse.installed() && mouse.visible();
    }

    void publish_frame()
    {
        frames.publish([this](Frame& frame) { fill_frame(frame); });
        last_publish_ns = clock.now_ns();
        last_shown = shown_now();
        if (frame_listener) frame_listener();
    }
};

Machine::Machine(const Options& options, AudioOut* audio_out, AudioIn* audio_in)
    : state_(std::make_unique<State>(options, audio_out, audio_in))
{
    State& s = *state_;
    if (options.vga) s.bus.map(Vga::FirstPort, Vga::PortCount, &s.vga);
    s.bus.map(Pit::FirstPort, Pit::PortCount, &s.pit, Pit::AccessNs);
    s.bus.map(Pic::FirstPort, Pic::PortCount, &s.pic);
    // The program reads the block file from its current directory: drive C:.
    s.sound.reserve_dma_block(drives_of(options)[2]);
}

Machine::~Machine() = default;

// --- host side ---

void Machine::post_key(PcKey key, bool down) { state_->host_input.post(PostedInput::key_event(key, down)); }
void Machine::post_text(uint8_t cp437) { state_->host_input.post(PostedInput::text(cp437)); }
void Machine::post_mouse_position(int x, int y) { state_->host_input.post(PostedInput::mouse_position(x, y)); }
void Machine::post_mouse_buttons(uint8_t buttons) { state_->host_input.post(PostedInput::mouse_buttons(buttons)); }
void Machine::request_quit() { state_->host_input.request_quit(); }
bool Machine::latest_frame(Frame& into) const { return state_->frames.latest(into); }
void Machine::set_frame_listener(std::function<void()> listener) { state_->frame_listener = std::move(listener); }

// --- program side ---

Clock& Machine::clock() { return state_->clock; }
const Options& Machine::options() const { return state_->options; }
void Machine::set_driver(Driver* driver) { state_->driver = driver; }
void Machine::set_deadline(int64_t t_ns)
{
    state_->deadline_ns = t_ns;
    state_->polls.other();  // the skip's bound is asked for again
}
bool Machine::idle() const { return state_->idle(); }

void Machine::capture_frame(Frame& into) const
{
    state_->fill_frame(into);
    into.serial = state_->frames.serial();
}

void Machine::hardware_facts(Facts& facts) const
{
    const State& s = *state_;
    std::array<uint8_t, 16> entries{};
    for (int colour = 0; colour < 16; ++colour) entries[colour] = s.vga.attribute(colour);
    std::sort(entries.begin(), entries.end());
    for (uint8_t entry : entries) {
        auto rgb = s.vga.dac(entry);
        facts.emplace_back("hw.dac[" + std::to_string(entry) + "]", join({rgb[0], rgb[1], rgb[2]}));
    }
    const MouseDriver& m = s.mouse;
    facts.emplace_back("hw.mouse", join({m.x(), m.y(), m.buttons(), m.installed() && m.visible()}));
    auto range = m.range();
    facts.emplace_back("hw.mouse.range", join({range[0], range[1], range[2], range[3]}));
    facts.emplace_back("hw.video", s.vga.graphics() ? "graphics" : "text");
    facts.emplace_back("hw.refresh", s.vga.refresh_on() ? "1" : "0");
    facts.emplace_back("hw.pic.mask", std::to_string(s.pic.mask()));
    s.sound.hardware_facts(facts);
}

void Machine::apply_posted_input() { state_->apply_posted_input(); }

PortBus& Machine::bus() { return state_->bus; }
Memory& Machine::memory() { return state_->memory; }
Vga& Machine::vga() { return state_->vga; }
Keyboard& Machine::keyboard() { return state_->keyboard; }
MouseDriver& Machine::mouse() { return state_->mouse; }
Pit& Machine::pit() { return state_->pit; }
DosFiles& Machine::dos() { return state_->dos; }
SoundHardware& Machine::sound() { return state_->sound; }

// --- ports and time ---

uint8_t Machine::in8(uint16_t port)
{
    State& s = *state_;
    s.note_hold_up();
    s.sound.catch_up();
    const bool steady = s.clock.is_virtual() && s.bus.steady(port);
    if (steady) s.pit.other_activity();
    else s.note_port(port);
    const uint8_t value = s.bus.read(port);
    s.spend_ns(s.bus.access_ns(port));
    s.after_port_read();
    if (steady) s.after_steady_read(port, value);
    return value;
}

void Machine::out8(uint16_t port, uint8_t value) { state_->write_port(port, value); }

void Machine::out16(uint16_t port, uint16_t value)
{
    if (state_->write_vga_word(port, value)) return;
    state_->write_port(port, static_cast<uint8_t>(value));
    state_->write_port(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

void Machine::run_accesses(const platform::BusAccess* list, size_t count)
{
    for (size_t done = 0; done < count;) {
        done += state_->run_fast_accesses(list + done, count - done);
        if (done == count) break;
        const platform::BusAccess& words = list[done++];
        for (uint32_t k = 0; k < std::min<uint32_t>(words.count, platform::BusAccess::MaxWords); ++k)
            out16(words.address, words.words[k]);
    }
}

void Machine::delay_us(uint32_t us)
{
    State& s = *state_;
    s.other_activity();
    if (s.clock.is_virtual()) {
        s.clock.advance_ns(int64_t{us} * 1000);
    } else {
        auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(us);
        if (std::chrono::microseconds(us) > DelaySpinTime) std::this_thread::sleep_until(end - DelaySpinTime);
        while (std::chrono::steady_clock::now() < end) {
        }
        s.lag.rested(s.clock.now_ns());
    }
    s.after_time_moved();
}

// --- memory windows ---

uint8_t Machine::vram_read8(uint16_t offset)
{
    state_->other_activity();
    return state_->vga.cpu_read(offset);
}

void Machine::vram_write8(uint16_t offset, uint8_t value)
{
    state_->other_activity();
    state_->vga.cpu_write(offset, value);
    state_->reads_without_write = 0;
}

void Machine::vram_write32(uint16_t offset, uint32_t value)
{
    state_->other_activity();
    state_->vga.cpu_write32(offset, value);
    state_->reads_without_write = 0;
}

// Reads see host input at once: the engines watch the BIOS keyboard flags.
uint8_t Machine::low_read8(uint32_t address)
{
    state_->pit.other_activity();
    state_->apply_posted_input();
    uint8_t value = 0;
    state_->sound.read_memory(&value, address, 1);
    state_->polls.memory_read(address, value);
    return value;
}

void Machine::low_write8(uint32_t address, uint8_t value)
{
    state_->other_activity();
    state_->sound.write_memory(address, &value, 1);
    state_->reads_without_write = 0;
}

void Machine::low_read(uint8_t* into, uint32_t address, uint32_t count)
{
    state_->other_activity();
    state_->apply_posted_input();
    state_->sound.read_memory(into, address, count);
}

void Machine::low_write(uint32_t address, const uint8_t* from, uint32_t count)
{
    state_->other_activity();
    state_->sound.write_memory(address, from, count);
    state_->reads_without_write = 0;
}

// --- BIOS video ---

void Machine::bios_set_mode(uint8_t mode)
{
    state_->video.set_mode(mode);
    state_->spend_bus_cycle();
}

uint8_t Machine::bios_display_combination()
{
    state_->spend_bus_cycle();
    return state_->video.display_combination();
}

void Machine::bios_set_dac(uint16_t index, uint8_t red, uint8_t green, uint8_t blue)
{
    state_->video.set_dac(index, red, green, blue);
    state_->spend_bus_cycle();
}

void Machine::bios_refresh(bool on)
{
    state_->video.set_refresh(on);
    state_->spend_bus_cycle();
}

void Machine::bios_set_cursor(uint8_t row, uint8_t column)
{
    state_->video.set_cursor(row, column);
    state_->spend_bus_cycle();
}

void Machine::bios_teletype(uint8_t ch, uint8_t colour)
{
    state_->video.teletype(ch, colour);
    state_->spend_bus_cycle();
}

void Machine::bios_write_char(uint8_t ch, uint8_t colour, uint16_t count)
{
    state_->video.write_char(ch, colour, count);
    state_->spend_bus_cycle();
}

// --- BIOS keyboard ---

bool Machine::bios_key_waiting()
{
    State& s = *state_;
    s.begin_input_poll();
    bool waiting = s.keyboard.key_waiting();
    s.end_input_poll(static_cast<size_t>(PollKind::KeyWaiting), waiting);
    return waiting;
}

uint16_t Machine::bios_read_key()
{
    State& s = *state_;
    for (;;) {
        s.begin_input_poll();
        if (s.keyboard.key_waiting()) break;
        s.end_input_poll(static_cast<size_t>(PollKind::KeyWaiting), false);
    }
    uint16_t key = s.keyboard.read_key();
    s.reset_idle_count();
    s.spend_bus_cycle();
    return key;
}

// --- mouse driver ---

uint16_t Machine::mouse_reset()
{
    state_->spend_bus_cycle();
    return state_->mouse.installed() ? state_->mouse.reset() : 0;
}

void Machine::mouse_show()
{
    if (state_->mouse.installed()) state_->mouse.show();
    state_->spend_bus_cycle();
}

void Machine::mouse_hide()
{
    if (state_->mouse.installed()) state_->mouse.hide();
    state_->spend_bus_cycle();
}

uint16_t Machine::mouse_state(uint16_t& x, uint16_t& y)
{
    State& s = *state_;
    s.begin_input_poll();
    uint16_t buttons = 0;
    if (s.mouse.installed()) buttons = s.mouse.state(x, y);
    uint64_t answer = buttons | uint64_t{x} << 16 | uint64_t{y} << 32;
    s.end_input_poll(static_cast<size_t>(PollKind::MouseState), answer);
    return buttons;
}

uint16_t Machine::mouse_presses(uint16_t button)
{
    State& s = *state_;
    s.begin_input_poll();
    uint16_t presses = s.mouse.installed() ? s.mouse.presses(button) : 0;
    size_t kind = static_cast<size_t>(PollKind::MousePresses) + std::min<size_t>(button, MousePressButtons - 1);
    s.end_input_poll(kind, presses);
    return presses;
}

void Machine::mouse_x_range(uint16_t min, uint16_t max)
{
    if (state_->mouse.installed()) state_->mouse.set_x_range(min, max);
    state_->spend_bus_cycle();
}

void Machine::mouse_y_range(uint16_t min, uint16_t max)
{
    if (state_->mouse.installed()) state_->mouse.set_y_range(min, max);
    state_->spend_bus_cycle();
}

// --- DOS ---

std::FILE* Machine::dos_open(const char* name, const char* mode)
{
    state_->spend_bus_cycle();
    return state_->dos.open(name, mode);
}

bool Machine::dos_remove(const char* name)
{
    state_->spend_bus_cycle();
    return state_->dos.remove(name);
}

bool Machine::dos_rename(const char* from, const char* to)
{
    state_->spend_bus_cycle();
    return state_->dos.rename(from, to);
}

bool Machine::dos_find_first(const char* pattern, uint8_t attrib, platform::DosFind& found)
{
    state_->spend_bus_cycle();
    return state_->dos.find_first(pattern, attrib, found);
}

bool Machine::dos_find_next(platform::DosFind& found)
{
    state_->spend_bus_cycle();
    return state_->dos.find_next(found);
}

void Machine::console_write(const char* text, size_t length)
{
    state_->video.console_write(text, length);
    state_->spend_bus_cycle();
}

void Machine::exit(int code)
{
    state_->publish_frame();
    throw platform::ProgramExit{code};
}

void Machine::set_quit_handler(void (*handler)()) { state_->quit_handler = handler; }

}  // namespace machine
