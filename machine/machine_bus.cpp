// The program's bus accesses: port reads and writes, the display memory and
// conventional memory windows, and delays. Each is one bus cycle on the
// clock; word writes to a VGA register and runs of them take a fast way
// that does the bookkeeping once where nothing can fall due in between.
#include <algorithm>

#include "machine/machine.h"
#include "machine/machine_state.h"

namespace machine {

namespace {

// A port write in its bus cycle. The VGA's register ports, written
// several times a pixel, are called directly rather than through the bus.
void write_port(MachineState& s, uint16_t port, uint8_t value)
{
    s.pacing.before_access();
    s.sound.catch_up();
    s.note_port(port);
    PortDevice* device = s.bus.device_at(port);
    if (device == &s.vga) s.vga.write(port, value);
    else if (device) device->write(port, value);
    s.pacing.after_write();
    s.spend_ns(s.bus.access_ns(port));
}

// A word write to a VGA register (index, then data) whose two bus
// cycles end before any sound work or deadline falls due: what the two
// byte writes would do, with the bookkeeping done once. False when it
// has to go byte by byte.
bool write_vga_word(MachineState& s, uint16_t port, uint16_t value)
{
    const uint16_t data_port = static_cast<uint16_t>(port + 1);
    if (s.bus.device_at(port) != &s.vga || s.bus.device_at(data_port) != &s.vga) return false;
    const int64_t ns = s.bus.access_ns(port) + s.bus.access_ns(data_port);
    if (s.clock.now_ns() + ns >= std::min(s.sound.next_work_ns(), s.deadline_ns)) return false;
    s.pacing.before_access();
    s.other_activity();
    s.vga.write_word(port, value);
    s.pacing.after_write();
    s.spend_ns(ns);
    return true;
}

// Does accesses from the start of list for as long as each would take
// the fast way on its own: words to a VGA register pair whose bus
// cycles end before any sound work or deadline falls due, or a display
// memory rewrite (no bus time). The bookkeeping is done once. Returns
// how many it did; the next one, if any, holds words to go one by one.
size_t run_fast_accesses(MachineState& s, const platform::BusAccess* list, size_t count)
{
    s.pacing.before_access();
    const int64_t room = std::min(s.sound.next_work_ns(), s.deadline_ns) - s.clock.now_ns();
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
                if (s.bus.device_at(access.address) != &s.vga || s.bus.device_at(data_port) != &s.vga) break;
                vga_port = access.address;
                word_ns = s.bus.access_ns(access.address) + s.bus.access_ns(data_port);
            }
            const size_t words = std::min<size_t>(access.count, platform::BusAccess::MaxWords);
            if (ns + static_cast<int64_t>(words) * word_ns >= room) [[unlikely]]
                break;
            for (size_t k = 0; k < words; ++k) s.vga.write_word(access.address, access.words[k]);
            ns += static_cast<int64_t>(words) * word_ns;
        } else if (access.count != 0) {
            s.vga.cpu_rewrite_run(access.address, access.step, access.count);
            rewrote = true;
        }
    }
    if (ns == 0 && !rewrote) return i;  // every bus word takes time
    s.other_activity();
    s.pacing.after_write();
    if (ns > 0) s.spend_ns(ns);
    return i;
}

// Virtual time: a read of a steady port, perhaps in a loop whose rounds
// can pass in one step (SteadyPollSkip). An odd number of them is
// followed by one round read again, for the flip-flops it turns. The
// last of them may end on the deadline, which then comes as it would
// have after that read. Out of line: in8's common path stays short.
[[gnu::noinline]] void after_steady_read(MachineState& s, uint16_t port, uint8_t value)
{
    const int64_t ns = s.bus.access_ns(port);
    const int64_t rounds = s.polls.port_read(port, value, s.clock.now_ns() - ns, ns,
                                             [&s] { return std::min(s.sound.steady_until_ns(), s.deadline_ns); });
    if (rounds == 0) return;
    s.clock.advance_ns(rounds * s.polls.round_ns());
    if (rounds % 2 == 1) s.polls.read_round([&s](uint16_t round_port) { s.bus.read(round_port); });
    s.after_time_moved();
}

}  // namespace

// --- ports and time ---

uint8_t Machine::in8(uint16_t port)
{
    MachineState& s = *state_;
    s.pacing.before_access();
    s.sound.catch_up();
    const bool steady = s.clock.is_virtual() && s.bus.steady(port);
    if (steady) s.pit.other_activity();
    else s.note_port(port);
    const uint8_t value = s.bus.read(port);
    s.spend_ns(s.bus.access_ns(port));
    s.pacing.after_port_read();
    if (steady) after_steady_read(s, port, value);
    return value;
}

void Machine::out8(uint16_t port, uint8_t value) { write_port(*state_, port, value); }

void Machine::out16(uint16_t port, uint16_t value)
{
    if (write_vga_word(*state_, port, value)) return;
    write_port(*state_, port, static_cast<uint8_t>(value));
    write_port(*state_, static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

void Machine::run_accesses(const platform::BusAccess* list, size_t count)
{
    for (size_t done = 0; done < count;) {
        done += run_fast_accesses(*state_, list + done, count - done);
        if (done == count) break;
        const platform::BusAccess& words = list[done++];
        for (uint32_t k = 0; k < std::min<uint32_t>(words.count, platform::BusAccess::MaxWords); ++k)
            out16(words.address, words.words[k]);
    }
}

void Machine::delay_us(uint32_t us)
{
    MachineState& s = *state_;
    s.other_activity();
    if (s.clock.is_virtual()) s.clock.advance_ns(int64_t{us} * 1000);
    else s.pacing.delay(us);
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
    state_->pacing.after_write();
}

void Machine::vram_write32(uint16_t offset, uint32_t value)
{
    state_->other_activity();
    state_->vga.cpu_write32(offset, value);
    state_->pacing.after_write();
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
    state_->pacing.after_write();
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
    state_->pacing.after_write();
}

}  // namespace machine
