// The machine put together: its devices on the bus, and the calls of the
// host side and the program side. The program's calls are in
// machine_bus.cpp (ports, memory windows, time) and machine_services.cpp
// (BIOS, mouse driver, DOS); the dump's facts in machine_facts.cpp.
#include "machine/machine.h"

#include <cstdio>
#include <filesystem>

#include "machine/machine_state.h"

namespace machine {

namespace {

// Drive C: (index 2) falls back to the start directory when the options leave it empty; the other
// drives are taken as given.
std::array<std::string, 8> drives_of(const Options& options)
{
    std::array<std::string, 8> drives = options.drives;
    if (drives[2].empty()) drives[2] = options.start_directory;
    return drives;
}

// Uses the console sink from the options if one is set. Otherwise it writes to standard output and
// flushes after each piece, so text appears at once.
BiosVideo::ConsoleSink console_of(const Options& options)
{
    if (options.console) return options.console;
    return [](const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    };
}

}  // namespace

// Members are initialised in their declaration order, not this list's. Several take references to
// others (frames to clock, vga and mouse; pacing to sound, host_input and frames), so those are
// built first.
MachineState::MachineState(const Options& options_in, AudioOut* audio_out, AudioIn* audio_in)
    : options(options_in),
      clock(options.virtual_time ? Clock::Mode::Virtual : Clock::Mode::Real),
      video(vga, options.vga, console_of(options)),
      keyboard(memory),
      mouse(options.mouse),
      pit(clock),
      dos(drives_of(options)),
      sound(options, clock, bus, memory, audio_out, audio_in),
      frames(clock, vga, mouse),
      pacing(clock, sound, host_input, frames, audio_out, audio_in)
{
}

// The deadline is cleared before the driver runs, so a new one that on_deadline sets with
// set_deadline stays in place.
void MachineState::reach_deadline()
{
    deadline_ns = NoDeadline;
    polls.other();  // the driver may change what the loop reads
    if (driver) driver->on_deadline();
}

Machine::Machine(const Options& options, AudioOut* audio_out, AudioIn* audio_in)
    : state_(std::make_unique<MachineState>(options, audio_out, audio_in))
{
    MachineState& s = *state_;
    // The VGA ports are mapped only when the options enable it. Only the timer is given an access
    // time of its own here.
    if (options.vga) s.bus.map(Vga::FirstPort, Vga::PortCount, &s.vga);
    s.bus.map(Pit::FirstPort, Pit::PortCount, &s.pit, Pit::AccessNs);
    s.bus.map(Pic::FirstPort, Pic::PortCount, &s.pic);
    // The program reads the block file from its current directory: drive C:.
    s.sound.reserve_dma_block(drives_of(options)[2]);
}

Machine::~Machine() = default;

// --- host side ---

void Machine::post_key(PcKey key, bool down) { state_->host_input.post(PostedInput::key_event(key, down)); }
// Like post_key, these calls only queue into host_input. The devices see nothing until the
// program's thread applies the queue.
void Machine::post_text(uint8_t cp437) { state_->host_input.post(PostedInput::text(cp437)); }
void Machine::post_mouse_position(int x, int y) { state_->host_input.post(PostedInput::mouse_position(x, y)); }
void Machine::post_mouse_buttons(uint8_t buttons) { state_->host_input.post(PostedInput::mouse_buttons(buttons)); }
void Machine::request_quit() { state_->host_input.request_quit(); }
void Machine::request_file(const std::string& host_path) { state_->host_input.request_file(host_path); }
bool Machine::latest_frame(Frame& into) const { return state_->frames.latest(into); }
void Machine::set_frame_listener(std::function<void()> listener) { state_->frames.set_listener(std::move(listener)); }

// --- program side ---

Clock& Machine::clock() { return state_->clock; }
const Options& Machine::options() const { return state_->options; }
void Machine::set_driver(Driver* driver) { state_->driver = driver; }
void Machine::set_deadline(int64_t t_ns)
{
    state_->deadline_ns = t_ns;
    state_->polls.other();  // the skip's bound is asked for again
}
bool Machine::idle() const { return state_->pacing.idle(); }
void Machine::capture_frame(Frame& into) const { state_->frames.capture(into); }
void Machine::apply_posted_input() { state_->apply_posted_input(); }

// Gives the path only once its modification time differs from unsaved_written_before. A failed
// query, as when the file does not exist yet, counts as not written.
std::optional<std::string> Machine::unsaved_sound_written() const
{
    const MachineState& s = *state_;
    if (!s.unsaved_path) return std::nullopt;
    std::error_code error;
    const auto written = std::filesystem::last_write_time(*s.unsaved_path, error);
    if (error || written == s.unsaved_written_before) return std::nullopt;
    return s.unsaved_path;
}

// These return plain references with no locking, so use them only on the program's thread.
PortBus& Machine::bus() { return state_->bus; }
Memory& Machine::memory() { return state_->memory; }
Vga& Machine::vga() { return state_->vga; }
Keyboard& Machine::keyboard() { return state_->keyboard; }
MouseDriver& Machine::mouse() { return state_->mouse; }
Pit& Machine::pit() { return state_->pit; }
DosFiles& Machine::dos() { return state_->dos; }
SoundHardware& Machine::sound() { return state_->sound; }

}  // namespace machine
