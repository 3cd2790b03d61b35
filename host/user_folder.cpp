/*
 * Decides where the editor's drives C: and D: point when the window host starts in a folder
 * without SONDAX.INI. use_user_folder does nothing when C: is already mapped or the start folder
 * holds the settings file. Otherwise it works out the user folder and copies into it the shipped
 * files it lacks. If the folder had no settings before, it writes a Language= line chosen from the
 * desktop locale. Last, it maps C: and D: to canonical paths. Filesystem failures during the
 * set-up become a HostFailure.
 */
#include "host/user_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/host_failure.h"

namespace host {

namespace fs = std::filesystem;

namespace {

constexpr int DriveC = 2;
constexpr int DriveD = 3;
constexpr const char* SettingsName = "SONDAX.INI";

std::string upper(std::string text)
{
    // The cast to unsigned char keeps std::toupper defined for bytes above 127. The result serves
    // for comparing file names regardless of case.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Copies the shipped files the user's folder lacks; files the user has
// changed or made are left alone.
void fill_from(const fs::path& data, const fs::path& folder)
{
    // Runs first so that copy_file has a target folder. Subfolders of data are not copied, only
    // regular files.
    fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        if (!entry.is_regular_file()) continue;
        fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::skip_existing);
    }
}

// Sets the Language= line of a settings file, or adds one when it has none.
void set_language_line(const fs::path& settings, const std::string& language)
{
    constexpr std::string_view Key = "Language=";
    std::ifstream in(settings, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string lines, line;
    bool set = false;
    // Only the first Language= line is replaced; later ones are kept as they are. The match is
    // case-sensitive.
    while (std::getline(text, line)) {
        if (!set && line.starts_with(Key)) {
            // A CRLF file keeps its '\r', so "Language=English\r" becomes "Language=Deutsch\r".
            const bool crlf = line.ends_with('\r');
            line = std::string(Key) + language + (crlf ? "\r" : "");
            set = true;
        }
        // Each line is written back with '\n', so a last line that had no newline gains one.
        lines += line + '\n';
    }
    if (!set) lines += std::string(Key) + language + '\n';
    std::ofstream out(settings, std::ios::binary | std::ios::trunc);
    out << lines;
    // Thrown as a filesystem_error so the catch in use_user_folder reports it as a HostFailure.
    if (!out) throw fs::filesystem_error("cannot write", settings, std::make_error_code(std::errc::io_error));
}

}  // namespace

fs::path user_folder()
{
    const char* data_home = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME counts; an empty or relative value falls back to the home
    // folder.
    if (data_home && *data_home == '/') return fs::path(data_home) / "sondax";
    const char* home = std::getenv("HOME");
    // Without HOME, the path is relative to the working folder.
    return fs::path(home ? home : ".") / ".local" / "share" / "sondax";
}

std::optional<fs::path> shipped_data(const fs::path& executable)
{
    const fs::path bin = executable.parent_path();
    // The installed layout is tried first. Example: /usr/bin/sondax looks in /usr/share/sondax,
    // then /usr/bin/share/sondax, and the first holding a settings file wins.
    for (const fs::path& candidate : {bin.parent_path() / "share" / "sondax", bin / "share" / "sondax"}) {
        if (has_settings_file(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<fs::path> catalog_folder(const fs::path& executable)
{
    const std::optional<fs::path> data = shipped_data(executable);
    if (!data) return std::nullopt;
    // Example: /usr/share/sondax gives /usr/share/locale.
    return data->parent_path() / "locale";
}

std::string desktop_language()
{
    // The first set, non-empty variable decides, even when it is not German. LC_ALL=C gives
    // English whatever LANG says.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        const std::string_view locale(value);
        // "de" must be the whole language code. "de_DE.UTF-8" counts as German, but "den" does
        // not, since its third character is 'n'.
        const bool german = locale.starts_with("de")
            && (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
        return german ? "Deutsch" : "English";
    }
    return "English";
}

bool has_settings_file(const fs::path& folder)
{
    std::error_code error;
    // The error_code overloads make a missing or unreadable folder yield false instead of
    // throwing, and the scan stops at the first error.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (upper(it->path().filename().string()) == SettingsName) return true;
    }
    return false;
}

std::optional<std::string> use_user_folder(machine::Options& options, const fs::path& executable)
{
    // Returning nothing leaves options untouched, so a C: that is already mapped or a start folder
    // with its own settings always wins.
    if (!options.drives[DriveC].empty() || has_settings_file(options.start_directory)) return std::nullopt;
    const fs::path start = fs::absolute(options.start_directory);
    const fs::path folder = user_folder();
    try {
        // Checked before the copy, so Language= is written only when this run copied SONDAX.INI
        // in, not over settings the user already has.
        const bool had_settings = has_settings_file(folder);
        const std::optional<fs::path> data = shipped_data(executable);
        if (data) fill_from(*data, folder);
        // Also makes the folder when no shipped data was found, since fs::canonical below needs it
        // to exist.
        fs::create_directories(folder);
        if (!had_settings && data) set_language_line(folder / SettingsName, desktop_language());
    } catch (const fs::filesystem_error& failure) {
        throw HostFailure(ExitMachineFailure,
                          "cannot make the SONDAX folder " + folder.string() + ": " + failure.code().message());
    }
    options.drives[DriveC] = fs::canonical(folder).string();
    if (options.drives[DriveD].empty()) options.drives[DriveD] = fs::canonical(start).string();
    // The mapping is returned as the line to show, holding the resolved C: and D: paths.
    return "no SONDAX.INI here: drive C: is " + options.drives[DriveC] + ", drive D: is " + options.drives[DriveD];
}

}  // namespace host
