// A list of accesses handed over at once does what the same accesses do one
// by one: the same display memory, registers, latches and bus time under
// every write mode, read mode, bit mask and map mask, and a deadline inside
// the list finds the machine as it would between the single accesses.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "machine/vga.h"
#include "tests/machine/virtual_pc.h"

namespace machine {
namespace {

using platform::BusAccess;

constexpr uint16_t GraphicsIndex = 0x3CE, SequencerIndex = 0x3C4;
constexpr int64_t Us = 1000;

// Graphics controller register words: index low, value high.
constexpr uint16_t gc(uint8_t index, uint8_t value) { return static_cast<uint16_t>(index | value << 8); }
constexpr uint16_t map_mask(uint8_t planes) { return static_cast<uint16_t>(2 | planes << 8); }

BusAccess words(uint16_t port, std::initializer_list<uint16_t> values)
{
    BusAccess access{BusAccess::Kind::OutWords, port, 0, {}, static_cast<uint32_t>(values.size())};
    std::copy(values.begin(), values.end(), access.words.begin());
    return access;
}

BusAccess rewrite(uint16_t offset, uint16_t step, uint32_t count)
{
    return {BusAccess::Kind::VramRewrite, offset, step, {}, count};
}

// The same accesses as single calls: a word write each, a read and a write
// of the byte read at each offset.
void run_one_by_one(Machine& m, const std::vector<BusAccess>& list)
{
    for (const BusAccess& access : list) {
        if (access.kind == BusAccess::Kind::OutWords) {
            for (uint32_t k = 0; k < access.count; ++k) m.out16(access.address, access.words[k]);
            continue;
        }
        uint16_t offset = access.address;
        for (uint32_t i = 0; i < access.count; ++i, offset = static_cast<uint16_t>(offset + access.step))
            m.vram_write8(offset, m.vram_read8(offset));
    }
}

// What the machine shows: clock, registers and the four planes.
struct Snapshot {
    int64_t now_ns = 0;
    std::array<uint8_t, 9> graphics{};
    uint8_t map_mask = 0;
    std::vector<uint8_t> planes;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(Machine& m)
{
    Snapshot shot;
    shot.now_ns = m.clock().now_ns();
    for (uint8_t i = 0; i < shot.graphics.size(); ++i) shot.graphics[i] = m.vga().graphics_register(i);
    shot.map_mask = m.vga().map_mask();
    const Vga& vga = m.vga();
    for (int k = 0; k < Vga::PlaneCount; ++k)
        shot.planes.insert(shot.planes.end(), vga.plane(k), vga.plane(k) + Vga::PlaneBytes);
    return shot;
}

// Takes a snapshot when the deadline fires.
struct SnapshotDriver : Driver {
    Machine* machine = nullptr;
    std::vector<Snapshot> shots;
    void on_input_poll() override { }
    void on_deadline() override { shots.push_back(snapshot(*machine)); }
};

// A machine in mode 12h whose planes hold a pattern that differs from byte
// to byte and plane to plane.
struct PatternPc {
    test::VirtualPc pc;
    SnapshotDriver driver;
    PatternPc()
    {
        pc->bios_set_mode(0x12);
        for (int k = 0; k < Vga::PlaneCount; ++k) {
            uint8_t* plane = pc->vga().plane(k);
            for (uint32_t i = 0; i < Vga::PlaneBytes; ++i) plane[i] = static_cast<uint8_t>(i * 37 + (i >> 8) + k * 91);
        }
        driver.machine = pc.machine.get();
        pc->set_driver(&driver);
    }
    Machine& operator*() { return *pc; }
};

// A write mode 1 copy shows the latches the last read left.
void store_latches(Machine& m)
{
    m.out16(SequencerIndex, map_mask(0x0F));
    m.out16(GraphicsIndex, gc(5, 1));
    m.vram_write8(60000, 0);
}

struct Case {
    const char* name;
    std::vector<uint16_t> registers;  // graphics controller words, four at most
    uint8_t planes;                   // map mask
};

const std::vector<Case> Cases = {
    {"colour write of one pixel", {gc(5, 0), gc(0, 10), gc(1, 0x0F), gc(8, 0x20)}, 0x0F},
    {"colour write into plane 2", {gc(5, 0), gc(0, 4), gc(1, 0x0F), gc(8, 0x01)}, 0x04},
    {"processor data read from plane 2", {gc(1, 0), gc(4, 2), gc(8, 0xFF)}, 0x0F},
    {"set/reset on two planes", {gc(1, 0x05), gc(0, 0x0A), gc(8, 0x3C)}, 0x0B},
    {"rotation and exclusive or", {gc(3, 0x1B), gc(1, 0x03), gc(0, 6), gc(8, 0xF0)}, 0x0F},
    {"write mode 1", {gc(5, 1)}, 0x07},
    {"write mode 2 with and", {gc(5, 2), gc(3, 0x08), gc(8, 0x81)}, 0x0F},
    {"write mode 3 with rotation", {gc(5, 3), gc(3, 0x02), gc(0, 9)}, 0x0E},
    {"read mode 1", {gc(5, 0x08), gc(2, 5), gc(7, 0x0F), gc(8, 0x55)}, 0x0F},
    {"no plane written", {gc(1, 0x0F), gc(0, 3)}, 0x00},
};

// Registers, a column, a run across the end of the window, one more
// pixel and an empty run.
std::vector<BusAccess> list_of(const Case& c)
{
    BusAccess registers{BusAccess::Kind::OutWords, GraphicsIndex, 0, {}, static_cast<uint32_t>(c.registers.size())};
    std::copy(c.registers.begin(), c.registers.end(), registers.words.begin());
    return {registers,
            words(SequencerIndex, {map_mask(c.planes)}),
            rewrite(10 * 80 + 3, 80, 50),
            rewrite(0xFFF8, 1, 16),
            words(GraphicsIndex, {gc(8, 0x0F)}),
            rewrite(7, 80, 1),
            rewrite(5, 80, 0)};
}

TEST(BusAccessTest, AListDoesWhatItsAccessesDoOneByOne)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        PatternPc one, listed;
        const std::vector<BusAccess> list = list_of(c);
        const int64_t start_ns = (*listed).clock().now_ns();
        run_one_by_one(*one, list);
        (*listed).run_accesses(list.data(), list.size());
        EXPECT_EQ((*listed).clock().now_ns() - start_ns, static_cast<int64_t>(c.registers.size() + 2) * 2 * Us)
            << "two bus cycles a word, none for display memory";
        EXPECT_EQ((*one).vga().changes(), (*listed).vga().changes());
        store_latches(*one);
        store_latches(*listed);
        EXPECT_TRUE(snapshot(*one) == snapshot(*listed));
    }
}

TEST(BusAccessTest, FourByteWriteDoesWhatFourByteWritesDo)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        PatternPc one, wide;
        for (PatternPc* pc : {&one, &wide}) {
            const std::vector<BusAccess> list = list_of(c);
            (**pc).run_accesses(list.data(), 1);  // the registers alone
            (**pc).out16(SequencerIndex, map_mask(c.planes));
            (**pc).vram_read8(4321);  // latches from elsewhere
        }
        for (int i = 0; i < 4; ++i)
            (*one).vram_write8(static_cast<uint16_t>(1000 + i), static_cast<uint8_t>(0x12 + 0x22 * i));
        (*wide).vram_write32(1000, 0x78563412);
        EXPECT_TRUE(snapshot(*one) == snapshot(*wide));
    }
}

// A deadline at every microsecond of the list's bus time, and one already
// due: the driver sees the same machine at the same moment either way.
TEST(BusAccessTest, ADeadlineInsideTheListFiresBetweenTheSameAccesses)
{
    const std::vector<BusAccess> list = {
        words(GraphicsIndex, {gc(5, 0), gc(0, 12), gc(1, 0x0F), gc(8, 0x40)}),
        rewrite(3 * 80 + 9, 80, 20),
        words(GraphicsIndex, {gc(0, 0), gc(1, 0), gc(8, 0xFF)}),
        words(SequencerIndex, {map_mask(0x04)}),
        rewrite(100, 1, 8),
        words(SequencerIndex, {map_mask(0x0F)}),
    };
    constexpr int64_t ListNs = 2 * (4 + 3 + 1 + 1) * Us;
    for (int64_t at = 0; at <= ListNs + Us; at += Us / 2) {
        SCOPED_TRACE(at);
        PatternPc one, listed;
        for (PatternPc* pc : {&one, &listed}) (**pc).set_deadline((**pc).clock().now_ns() + at);
        run_one_by_one(*one, list);
        (*listed).run_accesses(list.data(), list.size());
        EXPECT_EQ(one.driver.shots.size(), at <= ListNs ? 1u : 0u);
        EXPECT_TRUE(one.driver.shots == listed.driver.shots);
        EXPECT_TRUE(snapshot(*one) == snapshot(*listed));
    }
}

// Words to ports off the VGA go one by one through the bus.
TEST(BusAccessTest, WordsToOtherPortsTakeTheirOwnTime)
{
    PatternPc one, listed;
    const std::vector<BusAccess> list
        = {words(GraphicsIndex, {gc(8, 0x11)}), words(0x80, {0x1234, 0x5678}), words(GraphicsIndex, {gc(0, 3)})};
    const int64_t start_ns = (*listed).clock().now_ns();
    run_one_by_one(*one, list);
    (*listed).run_accesses(list.data(), list.size());
    EXPECT_EQ((*listed).clock().now_ns() - start_ns, 8 * Us);
    EXPECT_EQ((*listed).vga().graphics_register(8), 0x11);
    EXPECT_EQ((*listed).vga().graphics_register(0), 3);
    EXPECT_TRUE(snapshot(*one) == snapshot(*listed));
}

}  // namespace
}  // namespace machine
