// The hardware's facts for state dumps: the colours the 16 attributes
// show, the mouse, the video mode, the interrupt mask and the sound
// hardware's own.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "machine/machine.h"
#include "machine/machine_state.h"

namespace machine {

namespace {

// Comma-separated decimal list, e.g. {3, 0, 63} gives "3,0,63"; an empty list gives an empty
// string.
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

void Machine::hardware_facts(Facts& facts) const
{
    const MachineState& s = *state_;
    // The DAC entry each of the 16 attributes selects, sorted so the dump lists entries by number;
    // an entry that two attributes share is listed twice.
    std::array<uint8_t, 16> entries{};
    for (int colour = 0; colour < 16; ++colour) entries[colour] = s.vga.attribute(colour);
    std::sort(entries.begin(), entries.end());
    for (uint8_t entry : entries) {
        auto rgb = s.vga.dac(entry);
        facts.emplace_back("hw.dac[" + std::to_string(entry) + "]", join({rgb[0], rgb[1], rgb[2]}));
    }
    const MouseDriver& m = s.mouse;
    // The last field is 1 only when the driver is installed and its visibility counter is 0.
    facts.emplace_back("hw.mouse", join({m.x(), m.y(), m.buttons(), m.installed() && m.visible()}));
    auto range = m.range();
    // In the order x min, y min, x max, y max.
    facts.emplace_back("hw.mouse.range", join({range[0], range[1], range[2], range[3]}));
    facts.emplace_back("hw.video", s.vga.graphics() ? "graphics" : "text");
    facts.emplace_back("hw.refresh", s.vga.refresh_on() ? "1" : "0");
    facts.emplace_back("hw.pic.mask", std::to_string(s.pic.mask()));
    s.sound.hardware_facts(facts);
}

}  // namespace machine
