// sondax: the emulated PC with the editor on it. Reads the machine's command
// line, builds the machine, connects it to a window or to a script, runs the
// editor and ends with its exit code.
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/sondax.h"
#include "core/state_dump.h"
#include "host/audio_setup.h"
#include "host/editor_hooks.h"
#include "host/file_to_open.h"
#include "host/headless.h"
#include "host/host_failure.h"
#include "host/options.h"
#include "host/script.h"
#include "host/sdl_library.h"
#include "host/text_screen.h"
#include "host/user_folder.h"
#include "host/window.h"
#include "machine/machine.h"
#include "platform/translate.h"
#include "state/edit_state.h"

namespace {

// Where the machine's sound goes and what its input hears. A bad source or
// output file is a machine failure (std::runtime_error, exit code 70).
host::Audio open_audio(const host::HostOptions& options)
{
    host::AudioOptions audio;
    audio.out_wav = options.audio_out;
    audio.trace = options.audio_trace;
    audio.in_source = options.audio_in;
    audio.window = !options.headless;
    audio.stats = options.audio_stats;
    return host::make_audio(audio);
}

std::span<const uint8_t> used_bytes(const uint8_t* buffer, uint32_t used, uint32_t capacity)
{
    if (!buffer) return {};
    return {buffer, std::min(used, capacity)};
}

host::EditorHooks editor_hooks()
{
    return {
        [] { SondaxMain(); },
        [](std::string& out) { DumpEditState(out); },
        [] { return used_bytes(ES.VOCp, ES.VOClast, ES.VOClength); },
        [] { return used_bytes(ES.BUFp, ES.BUFletzte, ES.BUFlength); },
        [] { return std::string(ES.LastFile, strnlen(ES.LastFile, sizeof ES.LastFile)); },
    };
}

// The window host: SDL is loaded first, as nothing of the window works
// without it; without SONDAX.INI in the start folder the editor runs on
// the user's SONDAX folder (said in one line), where a changed sound is
// kept at the end in any case; its text output goes to the terminal and is
// kept for the text screen of a start-up error.
void prepare_window(host::HostOptions& options, const std::shared_ptr<host::ConsoleLog>& console,
                    const std::filesystem::path& executable)
{
    host::sdl();
    const auto line = host::use_user_folder(options.machine, executable);
    if (line) std::fprintf(stderr, "sondax: %s\n", line->c_str());
    options.machine.unsaved_folder = host::user_folder().string();
    options.machine.console = [console](const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        console->append(text);
    };
}

// Run by hand, a start-up error stays in the window until a key (its line of
// advice goes to the terminal at once); a script's run ends at once.
int run_in_window(machine::Machine& machine, std::optional<std::vector<host::Step>> script,
                  const host::HostOptions& options, const host::ConsoleLog& console)
{
    const bool by_hand = !script;
    return host::run_window(machine, std::move(script), editor_hooks(),
                            {options.scale, options.fullscreen, by_hand ? &console : nullptr});
}

int run(const std::vector<std::string>& args)
{
    const host::ParsedCommandLine parsed = host::parse_options(args);
    if (parsed.action == host::Action::Help) {
        std::fputs(host::usage_text().c_str(), stdout);
        return 0;
    }
    if (parsed.action == host::Action::Version) {
        std::puts(host::VersionText);
        return 0;
    }
    host::HostOptions options = parsed.options;
    if (!options.file.empty()) host::readable_file(options.file);
    std::error_code ignored;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ignored);
    if (const auto catalogs = host::catalog_folder(executable)) platform::set_catalog_folder(catalogs->string());
    const auto console = std::make_shared<host::ConsoleLog>();
    if (!options.headless) prepare_window(options, console, executable);
    std::optional<std::vector<host::Step>> script;
    if (!options.script.empty()) script = host::load_script(options.script);

    const host::Audio audio = open_audio(options);
    machine::Machine machine(options.machine, audio.out.get(), audio.in.get());
    platform::install(&machine);
    if (!options.file.empty()) machine.request_file(options.file);
    int code = 0;
    if (options.headless) {
        code = host::run_headless(machine, script.value_or(std::vector<host::Step>{}), editor_hooks());
        host::report_startup_error(code);
    } else {
        const host::DeviceDrivesCard drive(audio, machine.sound());
        code = run_in_window(machine, std::move(script), options, *console);
        if (const auto kept = machine.unsaved_sound_written()) {
            std::fprintf(stderr, "sondax: the changed sound is kept in %s\n", kept->c_str());
        }
    }
    // What is heard lasts to the end of the run, also past a last wait in
    // which nothing touched the sound hardware.
    audio.out->advance(machine.clock().now_ns());
    platform::install(nullptr);
    return code;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const host::HostFailure& failure) {
        std::fflush(stdout);
        std::fprintf(stderr, "sondax: %s\n", failure.what());
        return failure.code;
    } catch (const std::exception& failure) {
        std::fflush(stdout);
        std::fprintf(stderr, "sondax: %s\n", failure.what());
        return host::ExitMachineFailure;
    }
}
