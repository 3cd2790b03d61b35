// DOS 8.3 names: the short form DOS makes of a name, the short names under
// which host names are listed, and the wildcard match of a directory search.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace machine {

constexpr size_t DosBaseChars = 8;       // NAME part of NAME.EXT
constexpr size_t DosExtensionChars = 3;  // EXT part
constexpr size_t DosNameChars = DosBaseChars + 1 + DosExtensionChars;

// ASCII letters upper-cased, every other byte kept.
std::string upper_ascii(std::string_view text);

// The 8.3 name DOS makes of a name it is given: upper case, the part before
// the dot cut to 8 characters and the extension to 3. Nothing for a name
// DOS refuses: empty base, a second dot, a character not allowed in 8.3 names
// (blanks, wildcards, + , ; = [ ] and so on, and bytes above 7Fh, which
// would not make a portable host name).
std::optional<std::string> dos_form(std::string_view name);

// The short names of the entries of one folder, parallel to host_names
// (sorted, unique). A name whose upper-case form is a valid 8.3 name is
// listed under it, unless an earlier name took it; every other name gets
// an alias: its first 6 allowed characters, "~N" and up to 3 characters of
// its extension, N the lowest number free in this folder in sorted order.
std::vector<std::string> short_names(const std::vector<std::string>& host_names);

// Whether a short name (or "." / "..") matches a search pattern with the
// rules of DOS: both are laid out as 8 + 3 character fields padded with
// blanks, '*' fills the rest of its field with '?', and '?' matches any
// character including the padding. So "*.*" matches names without a dot
// and "*" only those without an extension.
bool matches_pattern(std::string_view pattern, std::string_view short_name);

}  // namespace machine
