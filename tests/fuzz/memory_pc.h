// A PC for the readers of outside input alone: every file it opens holds
// the bytes under test, a directory search finds the entries under test, a
// key is always waiting (error messages end at once), and the screen, ports
// and mouse do nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/pc.h"

class MemoryPc final : public platform::Pc {
public:
    MemoryPc();
    ~MemoryPc() override;

    // The bytes every dos_open for reading returns.
    void set_file(const uint8_t* data, size_t size) { file_.assign(data, data + size); }
    // The entries every directory search finds, whatever its pattern.
    void set_found(std::vector<platform::DosFind> found) { found_ = std::move(found); }

    uint8_t in8(uint16_t) override { return 0xFF; }
    void out8(uint16_t, uint8_t) override { }
    void out16(uint16_t, uint16_t) override { }
    void delay_us(uint32_t) override { }
    uint8_t vram_read8(uint16_t) override { return 0; }
    void vram_write8(uint16_t, uint8_t) override { }
    void vram_write32(uint16_t, uint32_t) override { }
    void run_accesses(const platform::BusAccess*, size_t) override { }
    uint8_t low_read8(uint32_t) override { return 0; }
    void low_write8(uint32_t, uint8_t) override { }
    void low_read(uint8_t*, uint32_t, uint32_t) override { }
    void low_write(uint32_t, const uint8_t*, uint32_t) override { }
    void bios_set_mode(uint8_t) override { }
    uint8_t bios_display_combination() override { return 8; }
    void bios_set_dac(uint16_t, uint8_t, uint8_t, uint8_t) override { }
    void bios_refresh(bool) override { }
    void bios_set_cursor(uint8_t, uint8_t) override { }
    void bios_teletype(uint8_t, uint8_t) override { }
    void bios_write_char(uint8_t, uint8_t, uint16_t) override { }
    bool bios_key_waiting() override { return true; }
    uint16_t bios_read_key() override { return 0x011B; }  // Esc
    uint16_t mouse_reset() override { return 0xFFFF; }
    void mouse_show() override { }
    void mouse_hide() override { }
    uint16_t mouse_state(uint16_t& x, uint16_t& y) override
    {
        x = y = 0;
        return 0;
    }
    uint16_t mouse_presses(uint16_t) override { return 0; }
    void mouse_x_range(uint16_t, uint16_t) override { }
    void mouse_y_range(uint16_t, uint16_t) override { }
    std::FILE* dos_open(const char* name, const char* mode) override;
    bool dos_remove(const char*) override { return false; }
    bool dos_rename(const char*, const char*) override { return false; }
    bool dos_find_first(const char*, uint8_t, platform::DosFind& found) override;
    bool dos_find_next(platform::DosFind& found) override;
    void console_write(const char*, size_t) override { }
    [[noreturn]] void exit(int code) override { throw platform::ProgramExit{code}; }
    void set_quit_handler(void (*)()) override { }
    bool take_file_request(char*, size_t) override { return false; }
    bool unsaved_sound_name(char*, size_t) override { return false; }

    struct OpenFile;

private:
    std::vector<uint8_t> file_;
    // The state and buffers of closed files, kept for the next opens: the
    // settings reader opens its file once for every key, the listing one
    // description file for every entry.
    std::vector<std::unique_ptr<OpenFile>> closed_;
    std::vector<platform::DosFind> found_;
};
