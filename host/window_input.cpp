/*
 * Turns SDL keyboard, text and mouse events into posts to the machine. A set of held keys makes
 * every posted key release match a posted press. Typed text becomes code page 437 bytes. Mouse
 * buttons are kept as a bit mask, and a release that comes too soon after its press waits until
 * release_due is called with a later time.
 */
#include "host/window_input.h"

#include <algorithm>

#include "host/cp437.h"
#include "host/script.h"
#include "host/sdl_keys.h"

namespace host {

using machine::PcKey;

namespace {

bool is_lock_or_modifier(PcKey key)
{
    switch (key) {
    case PcKey::LeftShift:
    case PcKey::RightShift:
    case PcKey::LeftCtrl:
    case PcKey::RightCtrl:
    case PcKey::LeftAlt:
    case PcKey::ScrollLock:
    case PcKey::NumLock:
    case PcKey::CapsLock: return true;
    default: return false;
    }
}

uint8_t button_bit(uint8_t sdl_button)
{
    switch (sdl_button) {
    case SDL_BUTTON_LEFT: return ButtonLeft;
    case SDL_BUTTON_RIGHT: return ButtonRight;
    case SDL_BUTTON_MIDDLE: return ButtonMiddle;
    default: return 0;
    }
}

}  // namespace

void WindowInput::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: key(event.key); break;
    case SDL_TEXTINPUT: text(event.text.text); break;
    case SDL_MOUSEMOTION:
        machine_.post_mouse_position(std::clamp(event.motion.x, 0, machine::ScreenWidth - 1),
                                     std::clamp(event.motion.y, 0, machine::ScreenHeight - 1));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        button(button_bit(event.button.button), event.type == SDL_MOUSEBUTTONDOWN, event.button.timestamp);
        break;
    default: break;
    }
}

void WindowInput::key(const SDL_KeyboardEvent& event)
{
    const SDL_Scancode scancode = event.keysym.scancode;
    const bool down = event.type == SDL_KEYDOWN;
    // Each key press sets or clears the flag, so only the text event that follows a press of the
    // grave key is dropped; a release leaves the flag alone.
    if (down) swallow_text_ = scancode == SDL_SCANCODE_GRAVE;
    const auto pc_key = pc_key_for(scancode);
    if (!pc_key) return;
    // With Num Lock on, keypad digits arrive as text.
    if (is_keypad_number(scancode) && (event.keysym.mod & KMOD_NUM)) return;
    // A held Shift or lock key posts one press, not a stream of auto-repeats.
    if (event.repeat && is_lock_or_modifier(*pc_key)) return;
    if (down) {
        held_.insert(*pc_key);
    } else if (held_.erase(*pc_key) == 0) {
        return;  // its press went elsewhere
    }
    machine_.post_key(*pc_key, down);
}

// Typed text, unless Ctrl or Alt is held: then the key itself makes the code.
void WindowInput::text(const char* utf8)
{
    if (swallow_text_) {
        swallow_text_ = false;
        return;
    }
    if (held(PcKey::LeftCtrl) || held(PcKey::RightCtrl) || held(PcKey::LeftAlt)) return;
    const auto code_points = decode_utf8(utf8);
    if (!code_points) return;
    for (char32_t c : *code_points) {
        if (const auto byte = cp437_from_unicode(c)) machine_.post_text(*byte);
    }
}

void WindowInput::button(uint8_t bit, bool down, Uint32 time_ms)
{
    if (bit == 0) return;  // a button the driver does not know
    if (down) {
        // A new press of a button whose release was waiting cancels that release.
        held_back_ &= ~bit;
        buttons_ |= bit;
        last_press_ms_ = time_ms;
    } else if (time_ms - last_press_ms_ < MinimumPressMs) {
        held_back_ |= bit;
        return;
    } else {
        buttons_ &= ~bit;
    }
    machine_.post_mouse_buttons(buttons_);
}

void WindowInput::release_due(Uint32 now_ms)
{
    // The wait runs from the latest press of any button, so pressing another button also delays
    // every waiting release.
    if (held_back_ == 0 || now_ms - last_press_ms_ < MinimumPressMs) return;
    buttons_ &= ~held_back_;
    held_back_ = 0;
    machine_.post_mouse_buttons(buttons_);
}

void WindowInput::release_all()
{
    for (PcKey key : held_) machine_.post_key(key, false);
    held_.clear();
    held_back_ = 0;
    if (buttons_ != 0) {
        buttons_ = 0;
        machine_.post_mouse_buttons(0);
    }
}

}  // namespace host
