// Host events as SDL delivers them, turned into emulated input; no window
// is needed to build the events.
#include <gtest/gtest.h>

#include <cstring>

#include "host/sdl_keys.h"
#include "host/window_input.h"
#include "platform/keys.h"
#include "tests/host/host_fixture.h"

namespace host::test {
namespace {

using machine::PcKey;

// Keys map by physical position, and the key left of 1 (GRAVE) is ScrollLock too; APPLICATION and
// UNKNOWN have no PC key, so the result is empty.
TEST(SdlKeys, KeysMapByPosition)
{
    const std::pair<SDL_Scancode, PcKey> cases[] = {
        // clang-format off
        {SDL_SCANCODE_A, PcKey::A},         {SDL_SCANCODE_Q, PcKey::Q},       {SDL_SCANCODE_Z, PcKey::Z},
        {SDL_SCANCODE_M, PcKey::M},         {SDL_SCANCODE_P, PcKey::P},       {SDL_SCANCODE_1, PcKey::Digit1},
        {SDL_SCANCODE_9, PcKey::Digit9},    {SDL_SCANCODE_0, PcKey::Digit0},  {SDL_SCANCODE_F1, PcKey::F1},
        {SDL_SCANCODE_F10, PcKey::F10},     {SDL_SCANCODE_F11, PcKey::F11},   {SDL_SCANCODE_F12, PcKey::F12},
        {SDL_SCANCODE_GRAVE, PcKey::ScrollLock}, {SDL_SCANCODE_SCROLLLOCK, PcKey::ScrollLock},
        {SDL_SCANCODE_RETURN, PcKey::Enter}, {SDL_SCANCODE_KP_ENTER, PcKey::KeypadEnter},
        {SDL_SCANCODE_LEFT, PcKey::Left},   {SDL_SCANCODE_HOME, PcKey::Home}, {SDL_SCANCODE_LCTRL, PcKey::LeftCtrl},
        // clang-format on
        {SDL_SCANCODE_SLASH, PcKey::Slash},
        {SDL_SCANCODE_KP_7, PcKey::Keypad7},
    };
    for (const auto& [sdl, pc] : cases) EXPECT_EQ(pc_key_for(sdl), pc) << "scancode " << sdl;
    EXPECT_FALSE(pc_key_for(SDL_SCANCODE_APPLICATION));
    EXPECT_FALSE(pc_key_for(SDL_SCANCODE_UNKNOWN));
}

class WindowInputTest : public HostFixture {
protected:
    void key(SDL_Scancode scancode, bool down, Uint16 mod = KMOD_NONE)
    {
        // Value-initialising the event zeroes every field the handler might read besides type,
        // scancode and modifiers.
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        input.handle(event);
    }
    void text(const char* utf8)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // Copying at most size minus one bytes into the zeroed buffer keeps the text
        // null-terminated.
        std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
        input.handle(event);
    }
    void mouse(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        input.handle(event);
    }
    void button(Uint8 which, bool down, Uint32 time_ms)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = which;
        // The timestamp is what the minimum press time is measured from.
        event.button.timestamp = time_ms;
        input.handle(event);
    }
    // The key codes waiting in the emulated keyboard.
    std::vector<uint32_t> keys()
    {
        std::vector<uint32_t> codes;
        while (machine().bios_key_waiting()) codes.push_back(KeyCode(machine().bios_read_key()));
        return codes;
    }
    // 0x417 and 0x418 are the BIOS keyboard flag bytes; the tests read bit 0x10 of 0x417 (scroll
    // lock on) and bit 0x01 of 0x418 (left Ctrl held).
    uint8_t flags(uint32_t address) { return machine().low_read8(address); }

    WindowInput input{machine()};
};

TEST_F(WindowInputTest, KeysAndTextBecomeKeyCodes)
{
    key(SDL_SCANCODE_F1, true);
    key(SDL_SCANCODE_F1, false);
    text("\xC3\xA4x");  // ä, x
    key(SDL_SCANCODE_RETURN, true);
    key(SDL_SCANCODE_RETURN, false);
    // Key-ups add nothing; F1 comes from the key, while ä and x come from the text event, ä as the
    // single byte 0x84.
    EXPECT_EQ(keys(), (std::vector<uint32_t>{0x13B, 0x84, 'x', 0x0D}));
}

TEST_F(WindowInputTest, ControlMakesTheCodeAndItsTextIsDropped)
{
    key(SDL_SCANCODE_LCTRL, true);
    EXPECT_TRUE(flags(0x418) & 0x01);
    key(SDL_SCANCODE_X, true);
    text("x");
    key(SDL_SCANCODE_X, false);
    key(SDL_SCANCODE_LCTRL, false);
    // Ctrl+X gives 0x18, since X is the 24th letter, and the "x" text that follows is not typed.
    EXPECT_EQ(keys(), (std::vector<uint32_t>{0x18}));
    EXPECT_FALSE(flags(0x418) & 0x01);
}

TEST_F(WindowInputTest, KeyLeftOfOneIsScrollLockAndTypesNothing)
{
    const uint8_t before = flags(0x417) & 0x10;
    key(SDL_SCANCODE_GRAVE, true);
    // The "^" text from this key is swallowed, so only the scroll lock bit changes.
    text("^");
    key(SDL_SCANCODE_GRAVE, false);
    EXPECT_NE(flags(0x417) & 0x10, before);
    key(SDL_SCANCODE_SCROLLLOCK, true);
    key(SDL_SCANCODE_SCROLLLOCK, false);
    // The real Scroll Lock key toggles the same bit back.
    EXPECT_EQ(flags(0x417) & 0x10, before);
    text("a");  // the next text is typed again
    EXPECT_EQ(keys(), (std::vector<uint32_t>{'a'}));
}

TEST_F(WindowInputTest, KeypadDigitsWithNumLockComeAsText)
{
    key(SDL_SCANCODE_KP_4, true, KMOD_NUM);
    // With Num Lock, the keypad key adds no code of its own, so '4' arrives once, from the text.
    text("4");
    key(SDL_SCANCODE_KP_4, false, KMOD_NUM);
    EXPECT_EQ(keys(), (std::vector<uint32_t>{'4'}));
}

TEST_F(WindowInputTest, MouseIsClampedAndFocusLossLetsGo)
{
    machine().mouse_reset();
    uint16_t x = 0, y = 0;
    mouse(700, -5);
    EXPECT_EQ(machine().mouse_state(x, y), 0);
    // Motion is clamped to the 640-wide screen: x 700 becomes 639, and y -5 becomes 0.
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 0);
    button(SDL_BUTTON_LEFT, true, 1000);
    button(SDL_BUTTON_RIGHT, true, 1000);
    // The button state is a bit mask, left 1 and right 2, so both held give 3.
    EXPECT_EQ(machine().mouse_state(x, y), 3);
    button(SDL_BUTTON_LEFT, false, 2000);
    EXPECT_EQ(machine().mouse_state(x, y), 2);
    key(SDL_SCANCODE_LCTRL, true);
    EXPECT_TRUE(flags(0x418) & 0x01);
    // release_all lets go of both the held mouse button and Ctrl, as when the window loses focus.
    input.release_all();
    EXPECT_EQ(machine().mouse_state(x, y), 0);
    EXPECT_FALSE(flags(0x418) & 0x01);
}

TEST_F(WindowInputTest, QuickClickIsHeldLongEnoughToBeSeen)
{
    machine().mouse_reset();
    uint16_t x = 0, y = 0;
    button(SDL_BUTTON_LEFT, true, 1000);
    button(SDL_BUTTON_LEFT, false, 1001);
    // A release 1 ms after the press is held back, so the button still reads down.
    EXPECT_EQ(machine().mouse_state(x, y), 1);
    input.release_due(1000 + WindowInput::MinimumPressMs - 1);
    EXPECT_EQ(machine().mouse_state(x, y), 1);
    // At exactly MinimumPressMs after the press the release is applied, and the press counter
    // shows one press.
    input.release_due(1000 + WindowInput::MinimumPressMs);
    EXPECT_EQ(machine().mouse_state(x, y), 0);
    EXPECT_EQ(machine().mouse_presses(0), 1);
}

}  // namespace
}  // namespace host::test
