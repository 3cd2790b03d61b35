// The emulated PC under the editor: clock, port bus, conventional memory,
// VGA with its BIOS, keyboard with its BIOS, mouse driver, timer, interrupt
// mask, DOS files and the sound hardware. It implements platform::Pc for the
// program and offers the hosts a thread-safe way in (input) and out (frames).
//
// Threads: every platform::Pc call and every "program side" call below runs
// on the program's thread. The "host side" calls may come from any thread;
// they are queued and applied on the program's thread at its next call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "machine/audio.h"
#include "machine/clock.h"
#include "machine/frame.h"
#include "machine/machine_options.h"
#include "machine/memory.h"
#include "machine/pc_keys.h"
#include "machine/port_bus.h"
#include "platform/pc.h"

namespace machine {

// Feeds the machine from outside while the program runs (the headless
// script). Called on the program's thread.
class Driver {
public:
    virtual ~Driver() = default;
    // The program asked the keyboard or the mouse.
    virtual void on_input_poll() = 0;
    // The clock has reached the deadline set with Machine::set_deadline.
    virtual void on_deadline() = 0;
};

class Vga;
class Keyboard;
class MouseDriver;
class Pit;
class DosFiles;
class SoundHardware;

class MachineState;

class Machine final : public platform::Pc {
public:
    Machine(const Options& options, AudioOut* audio_out, AudioIn* audio_in);
    ~Machine() override;
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // --- host side, any thread ---
    void post_key(PcKey key,
                  bool down);       // physical key; character keys without Ctrl/Alt make no code (their text does)
    void post_text(uint8_t cp437);  // a typed character
    void post_mouse_position(int x, int y);           // screen pixels; the driver's range applies
    void post_mouse_buttons(uint8_t buttons);         // bit 0 left, 1 right, 2 middle
    void request_quit();                              // window closed / script ended
    void request_file(const std::string& host_path);  // a file to load: command line, drop
    // Copies the latest published frame into `into` if it is newer than into.serial.
    bool latest_frame(Frame& into) const;
    // Runs on the program's thread after each frame it publishes (the host
    // may sleep until then). Set before the program starts, or after it ended.
    void set_frame_listener(std::function<void()> listener);

    // --- program side (headless host, tests) ---
    Clock& clock();
    const Options& options() const;
    void set_driver(Driver* driver);
    void set_deadline(int64_t t_ns);  // Driver::on_deadline runs once the clock passes it
    // The program waits for input: it asked the keyboard or mouse many times in
    // a row with the same answer, and no sound transfer is running.
    bool idle() const;
    void capture_frame(Frame& into) const;  // the screen as it is now
    void hardware_facts(Facts& facts) const;
    void apply_posted_input();  // applies queued host input now
    // The host file unsaved_sound_name named, once the program has written it.
    std::optional<std::string> unsaved_sound_written() const;

    // Devices, for tests and the hosts.
    PortBus& bus();
    Memory& memory();
    Vga& vga();
    Keyboard& keyboard();
    MouseDriver& mouse();
    Pit& pit();
    DosFiles& dos();
    SoundHardware& sound();

    // --- platform::Pc ---
    uint8_t in8(uint16_t port) override;
    void out8(uint16_t port, uint8_t value) override;
    void out16(uint16_t port, uint16_t value) override;
    void delay_us(uint32_t us) override;
    uint8_t vram_read8(uint16_t offset) override;
    void vram_write8(uint16_t offset, uint8_t value) override;
    void vram_write32(uint16_t offset, uint32_t value) override;
    void run_accesses(const platform::BusAccess* list, size_t count) override;
    uint8_t low_read8(uint32_t address) override;
    void low_write8(uint32_t address, uint8_t value) override;
    void low_read(uint8_t* into, uint32_t address, uint32_t count) override;
    void low_write(uint32_t address, const uint8_t* from, uint32_t count) override;
    void bios_set_mode(uint8_t mode) override;
    uint8_t bios_display_combination() override;
    void bios_set_dac(uint16_t index, uint8_t red, uint8_t green, uint8_t blue) override;
    void bios_refresh(bool on) override;
    void bios_set_cursor(uint8_t row, uint8_t column) override;
    void bios_teletype(uint8_t ch, uint8_t colour) override;
    void bios_write_char(uint8_t ch, uint8_t colour, uint16_t count) override;
    bool bios_key_waiting() override;
    uint16_t bios_read_key() override;
    uint16_t mouse_reset() override;
    void mouse_show() override;
    void mouse_hide() override;
    uint16_t mouse_state(uint16_t& x, uint16_t& y) override;
    uint16_t mouse_presses(uint16_t button) override;
    void mouse_x_range(uint16_t min, uint16_t max) override;
    void mouse_y_range(uint16_t min, uint16_t max) override;
    std::FILE* dos_open(const char* name, const char* mode) override;
    bool dos_remove(const char* name) override;
    bool dos_rename(const char* from, const char* to) override;
    bool dos_find_first(const char* pattern, uint8_t attrib, platform::DosFind& found) override;
    bool dos_find_next(platform::DosFind& found) override;
    bool take_file_request(char* dos_name, size_t size) override;
    bool unsaved_sound_name(char* dos_name, size_t size) override;
    void console_write(const char* text, size_t length) override;
    [[noreturn]] void exit(int code) override;
    void set_quit_handler(void (*handler)()) override;

private:
    std::unique_ptr<MachineState> state_;
};

}  // namespace machine
