// The program's calls of the BIOS (video, keyboard), the mouse driver and
// DOS, each forwarded to its device in one bus cycle's time. Keyboard and
// mouse polls also bring in the host's input and the driver's, and count
// the answers by which the machine tells that the program waits.
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "machine/machine.h"
#include "machine/machine_state.h"

namespace machine {

namespace {

void quit(MachineState& s)
{
    if (s.quit_handler) {
        s.quit_handler();
        return;
    }
    s.frames.publish();
    throw platform::ProgramExit{0};
}

// Start of a keyboard or mouse poll: host input, the driver, a quit request.
void begin_input_poll(MachineState& s)
{
    s.apply_posted_input();
    if (s.driver) {
        s.driver->on_input_poll();
        s.apply_posted_input();
    }
    if (s.host_input.take_quit_request()) quit(s);
}

void end_input_poll(MachineState& s, Pacing::PollKind poll, uint64_t answer, uint16_t button = 0)
{
    s.pacing.count_answer(poll, answer, button);
    s.spend_bus_cycle();
    s.pacing.rest_if_idle(s.deadline_ns);
}

}  // namespace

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
    MachineState& s = *state_;
    begin_input_poll(s);
    bool waiting = s.keyboard.key_waiting();
    end_input_poll(s, Pacing::PollKind::KeyWaiting, waiting);
    return waiting;
}

uint16_t Machine::bios_read_key()
{
    MachineState& s = *state_;
    for (;;) {
        begin_input_poll(s);
        if (s.keyboard.key_waiting()) break;
        end_input_poll(s, Pacing::PollKind::KeyWaiting, false);
    }
    uint16_t key = s.keyboard.read_key();
    s.pacing.forget_answers();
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
    MachineState& s = *state_;
    begin_input_poll(s);
    uint16_t buttons = 0;
    if (s.mouse.installed()) buttons = s.mouse.state(x, y);
    uint64_t answer = buttons | uint64_t{x} << 16 | uint64_t{y} << 32;
    end_input_poll(s, Pacing::PollKind::MouseState, answer);
    return buttons;
}

uint16_t Machine::mouse_presses(uint16_t button)
{
    MachineState& s = *state_;
    begin_input_poll(s);
    uint16_t presses = s.mouse.installed() ? s.mouse.presses(button) : 0;
    end_input_poll(s, Pacing::PollKind::MousePresses, presses, button);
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

namespace {

bool copy_name(const std::optional<std::string>& name, char* into, size_t size)
{
    if (!name || name->size() >= size) return false;
    std::memcpy(into, name->c_str(), name->size() + 1);
    return true;
}

}  // namespace

// A look that finds nothing costs no time: the program looks between any
// two commands, and its timing stays that of a program that does not.
bool Machine::take_file_request(char* dos_name, size_t size)
{
    MachineState& s = *state_;
    const std::optional<std::string> file = s.host_input.take_file_request();
    if (!file) return false;
    s.spend_bus_cycle();
    return copy_name(s.dos.reach(*file, s.options.file_drive), dos_name, size);
}

// The folder is made when missing; a folder outside drive C: is reached
// through the file drive, as a handed-over file's is.
bool Machine::unsaved_sound_name(char* dos_name, size_t size)
{
    constexpr const char* UnsavedFile = "UNSAVED.VOC";
    MachineState& s = *state_;
    if (s.options.unsaved_folder.empty()) return false;  // headless: as quick as a program without the call
    s.spend_bus_cycle();
    const std::filesystem::path file = std::filesystem::path(s.options.unsaved_folder) / UnsavedFile;
    std::error_code ignored;
    std::filesystem::create_directories(s.options.unsaved_folder, ignored);
    const std::optional<std::string> name = s.dos.reach(file.string(), s.options.file_drive);
    if (!copy_name(name, dos_name, size)) return false;
    s.unsaved_path = s.dos.resolve(*name);
    s.unsaved_written_before.reset();
    std::error_code missing;
    if (s.unsaved_path) {
        const auto time = std::filesystem::last_write_time(*s.unsaved_path, missing);
        if (!missing) s.unsaved_written_before = time;
    }
    return true;
}

void Machine::console_write(const char* text, size_t length)
{
    state_->video.console_write(text, length);
    state_->spend_bus_cycle();
}

void Machine::exit(int code)
{
    state_->frames.publish();
    throw platform::ProgramExit{code};
}

void Machine::set_quit_handler(void (*handler)()) { state_->quit_handler = handler; }

}  // namespace machine
