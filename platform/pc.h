// What the editor gets from the PC it runs on: port I/O, the two memory
// windows of the extender, the BIOS video and keyboard services, the int 33h
// mouse driver, DOS files and directories, the console and program exit.
//
// The editor calls the free functions below. They forward to the one Pc that
// is installed; the emulated machine implements Pc. Editor code never sees
// what lies behind this header.
#pragma once

#include <array>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform {

// Where the extender maps its windows in the program's address space.
constexpr uint32_t GraphicsWindowBase = 0xD0000000;   // VGA memory at A0000h, 64 KB
constexpr uint32_t LowMemoryWindowBase = 0xE0000000;  // physical 0 .. 1 MB

// BIOS data area bytes the program reads and writes.
constexpr uint32_t BiosKeyFlags0 = 0x417;  // bit 4: Scroll Lock state
constexpr uint32_t BiosKeyFlags1 = 0x418;  // bit 0: left Ctrl held
constexpr uint8_t ScrollLockBit = 0x10;
constexpr uint8_t LeftCtrlBit = 0x01;

// DOS file attributes.
constexpr uint8_t AttrReadOnly = 0x01;
constexpr uint8_t AttrHidden = 0x02;
constexpr uint8_t AttrSystem = 0x04;
constexpr uint8_t AttrDirectory = 0x10;
constexpr uint8_t AttrArchive = 0x20;

// One directory entry of a DOS directory search.
struct DosFind {
    char name[13] = {};   // 8.3 name as DOS shows it, upper case, zero-ended
    uint32_t size = 0;    // bytes
    uint8_t attrib = 0;   // Attr* bits
    uint32_t search = 0;  // search handle, owned by the PC
};

// Thrown by exit(): unwinds the editor to the host, which ends with the code.
struct ProgramExit {
    int code;
};

// One access of a list handed over at once (Pc::run_accesses).
struct BusAccess {
    static constexpr size_t MaxWords = 4;
    enum class Kind : uint8_t {
        OutWords,     // words in turn to port `address` (low byte) and address + 1 (high byte), each as out16
        VramRewrite,  // at count offsets from `address` on, step apart: a read and a write of the byte read
    };
    Kind kind;
    uint16_t address;                      // port, or graphics window offset
    uint16_t step;                         // between rewritten offsets
    std::array<uint16_t, MaxWords> words;  // words written
    uint32_t count;                        // words written (at most MaxWords), or offsets rewritten
};

class Pc {
public:
    virtual ~Pc() = default;

    // I/O ports. A word write puts the low byte on port, the high byte on port + 1.
    virtual uint8_t in8(uint16_t port) = 0;
    virtual void out8(uint16_t port, uint8_t value) = 0;
    virtual void out16(uint16_t port, uint16_t value) = 0;
    // Waits about this many microseconds (the program's delay loops).
    virtual void delay_us(uint32_t us) = 0;

    // Graphics window: offsets into the 64 KB at A0000h, through the VGA's
    // read and write logic (latches, map mask, set/reset, bit mask).
    virtual uint8_t vram_read8(uint16_t offset) = 0;
    virtual void vram_write8(uint16_t offset, uint8_t value) = 0;
    virtual void vram_write32(uint16_t offset, uint32_t value) = 0;  // four byte writes, low byte first

    // The accesses in order, each with the effect and bus time it has on
    // its own (a rewrite as vram_read8 then vram_write8 of the byte read;
    // offsets wrap at 64 KB): drawing that sets the registers for every
    // pixel pays for one call instead of several a pixel.
    virtual void run_accesses(const BusAccess* list, size_t count) = 0;

    // Low-memory window: physical addresses below 1 MB.
    virtual uint8_t low_read8(uint32_t address) = 0;
    virtual void low_write8(uint32_t address, uint8_t value) = 0;
    virtual void low_read(uint8_t* into, uint32_t address, uint32_t count) = 0;
    virtual void low_write(uint32_t address, const uint8_t* from, uint32_t count) = 0;

    // BIOS video, int 10h.
    virtual void bios_set_mode(uint8_t mode) = 0;    // AH 0
    virtual uint8_t bios_display_combination() = 0;  // AX 1A00h: BL (0 if unsupported)
    virtual void bios_set_dac(uint16_t index, uint8_t red, uint8_t green, uint8_t blue) = 0;  // AX 1010h
    virtual void bios_refresh(bool on) = 0;                                                   // AH 12h, BL 36h
    virtual void bios_set_cursor(uint8_t row, uint8_t column) = 0;                            // AH 2, page 0
    virtual void bios_teletype(uint8_t ch, uint8_t colour) = 0;                               // AH 0Eh
    virtual void bios_write_char(uint8_t ch, uint8_t colour, uint16_t count) = 0;             // AH 9

    // BIOS keyboard, int 16h (enhanced functions).
    virtual bool bios_key_waiting() = 0;   // AH 11h
    virtual uint16_t bios_read_key() = 0;  // AH 10h, waits: scan code << 8 | character

    // Mouse driver, int 33h.
    virtual uint16_t mouse_reset() = 0;                          // fn 0: AX (0 = no driver)
    virtual void mouse_show() = 0;                               // fn 1
    virtual void mouse_hide() = 0;                               // fn 2
    virtual uint16_t mouse_state(uint16_t& x, uint16_t& y) = 0;  // fn 3: BX buttons, CX x, DX y
    virtual uint16_t mouse_presses(uint16_t button) = 0;         // fn 5: BX presses since last call
    virtual void mouse_x_range(uint16_t min, uint16_t max) = 0;  // fn 7
    virtual void mouse_y_range(uint16_t min, uint16_t max) = 0;  // fn 8

    // DOS files. Names are DOS names: optional drive, backslashes, 8.3 parts,
    // any case. Files are host streams once open.
    virtual std::FILE* dos_open(const char* name, const char* mode) = 0;
    virtual bool dos_remove(const char* name) = 0;
    virtual bool dos_rename(const char* from, const char* to) = 0;
    virtual bool dos_find_first(const char* pattern, uint8_t attrib, DosFind& found) = 0;
    virtual bool dos_find_next(DosFind& found) = 0;

    // A sound file handed over from outside the program (named on the
    // host's command line or dropped on its window), taken once: its full
    // DOS name. False when none waits.
    virtual bool take_file_request(char* dos_name, size_t size) = 0;
    // The full DOS name under which a changed sound is kept when the run
    // ends; false when the host keeps none.
    virtual bool unsaved_sound_name(char* dos_name, size_t size) = 0;

    // Console: standard output of the program. In text mode it reaches the
    // host's terminal; in graphics mode the BIOS teletype at the cursor.
    virtual void console_write(const char* text, size_t length) = 0;

    // Ends the program with this exit code (throws ProgramExit).
    [[noreturn]] virtual void exit(int code) = 0;

    // Called by the editor once it can quit by itself: closing the window or
    // the end of a script then runs this handler at the next input poll.
    virtual void set_quit_handler(void (*handler)()) = 0;
};

// The installed PC; install() is done by whoever builds the machine. The
// program calls it for every port and display memory access, so the look-up
// is inline.
void install(Pc* pc);
namespace detail {
extern Pc* installed;
[[noreturn]] void no_pc_installed();
}  // namespace detail
inline Pc& pc()
{
    if (!detail::installed) [[unlikely]]
        detail::no_pc_installed();
    return *detail::installed;
}

// The program's calls.
inline uint8_t inb(uint16_t port) { return pc().in8(port); }
inline void outb(uint16_t port, uint8_t value) { pc().out8(port, value); }
inline void outw(uint16_t port, uint16_t value) { pc().out16(port, value); }
inline void delay_us(uint32_t us) { pc().delay_us(us); }

inline uint8_t vram_read(uint16_t offset) { return pc().vram_read8(offset); }
inline void vram_write(uint16_t offset, uint8_t value) { pc().vram_write8(offset, value); }
inline void vram_write32(uint16_t offset, uint32_t value) { pc().vram_write32(offset, value); }
inline void run_accesses(const BusAccess* list, size_t count) { pc().run_accesses(list, count); }

inline uint8_t low_read(uint32_t address) { return pc().low_read8(address); }
inline void low_write(uint32_t address, uint8_t value) { pc().low_write8(address, value); }

int console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void console_puts(const char* text) { pc().console_write(text, std::strlen(text)); }
[[noreturn]] inline void exit(int code)
{
    pc().exit(code);
    __builtin_unreachable();
}

}  // namespace platform
