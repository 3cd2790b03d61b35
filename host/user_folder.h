// Where the window host finds the editor's files when it is started in a
// folder without SONDAX.INI: drive C: becomes the user's own SONDAX folder
// (filled on the first run from the shipped data) and drive D: the folder
// the program was started in.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "machine/machine.h"

namespace host {

// The user's SONDAX folder: $XDG_DATA_HOME/sondax, else ~/.local/share/sondax.
std::filesystem::path user_folder();

// The shipped data beside the executable: <prefix>/share/sondax when
// installed, <build>/share/sondax in the build tree; nothing when neither holds
// a SONDAX.INI.
std::optional<std::filesystem::path> shipped_data(const std::filesystem::path& executable);

// The message catalogs beside the shipped data: <share>/locale.
std::optional<std::filesystem::path> catalog_folder(const std::filesystem::path& executable);

// The Language= word for the desktop's locale: "Deutsch" when the first set
// of LC_ALL, LC_MESSAGES and LANG names a German locale, else "English".
std::string desktop_language();

// True when folder holds SONDAX.INI under any spelling of its name.
bool has_settings_file(const std::filesystem::path& folder);

// When C: is not mapped and the start folder has no SONDAX.INI, maps C: to
// the user's folder (copying the shipped files into it that it lacks; a
// SONDAX.INI copied now gets Language= for the desktop's locale) and
// D: to the start folder, unless D: is mapped. Returns the one line that
// says so, or nothing when the mapping stays as it was. Throws HostFailure
// (ExitMachineFailure) when the user's folder cannot be made.
std::optional<std::string> use_user_folder(machine::Options& options, const std::filesystem::path& executable);

}  // namespace host
