/*
 * Maps script key names and ASCII characters to PC keys. named_key scans a fixed name table;
 * us_key_for looks a character up in four keyboard rows, each a plain and a shifted string, and
 * adds its position in the string to the row's first key.
 */
#include "host/key_names.h"

#include <array>
#include <cstring>
#include <utility>

namespace host {

using machine::PcKey;

namespace {

constexpr std::pair<std::string_view, PcKey> Names[] = {
    {"Enter", PcKey::Enter},   {"Esc", PcKey::Esc},       {"Tab", PcKey::Tab},       {"Backspace", PcKey::Backspace},
    {"Home", PcKey::Home},     {"End", PcKey::End},       {"Left", PcKey::Left},     {"Right", PcKey::Right},
    {"Up", PcKey::Up},         {"Down", PcKey::Down},     {"PageUp", PcKey::PageUp}, {"PageDown", PcKey::PageDown},
    {"Insert", PcKey::Insert}, {"Delete", PcKey::Delete}, {"F1", PcKey::F1},         {"F2", PcKey::F2},
    {"F3", PcKey::F3},         {"F4", PcKey::F4},         {"F5", PcKey::F5},         {"F6", PcKey::F6},
    {"F7", PcKey::F7},         {"F8", PcKey::F8},         {"F9", PcKey::F9},         {"F10", PcKey::F10},
    {"F11", PcKey::F11},       {"F12", PcKey::F12},
};

// The US keyboard rows: the character of each key unshifted and shifted.
struct Row {
    const char* plain;
    const char* shifted;
    PcKey first;  // scan codes of a row's keys follow each other
};

constexpr Row Rows[] = {
    {"1234567890-=", "!@#$%^&*()_+", PcKey::Digit1},
    {"qwertyuiop[]", "QWERTYUIOP{}", PcKey::Q},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", PcKey::A},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", PcKey::Backslash},
};

}  // namespace

std::optional<PcKey> named_key(std::string_view name)
{
    for (const auto& [text, key] : Names) {
        if (name == text) return key;
    }
    return std::nullopt;
}

std::optional<UsKey> us_key_for(char ch)
{
    if (ch == ' ') return UsKey{PcKey::Space, false};
    // strchr also finds the terminating null, so 0 would yield a key one past the row's end; it is
    // turned away first.
    if (ch == 0) return std::nullopt;
    // Within each row the plain string is searched before the shifted one, and rows are searched
    // in table order.
    for (const Row& row : Rows) {
        const auto first = static_cast<uint16_t>(row.first);
        if (const char* at = std::strchr(row.plain, ch)) {
            // The character's offset in the string is the key's offset from the row's first key:
            // 'e' is two after Q, unshifted; '@' is one after Digit1, shifted.
            return UsKey{static_cast<PcKey>(first + (at - row.plain)), false};
        }
        if (const char* at = std::strchr(row.shifted, ch)) {
            return UsKey{static_cast<PcKey>(first + (at - row.shifted)), true};
        }
    }
    // Characters in no row, such as tab or newline, have no key.
    return std::nullopt;
}

}  // namespace host
