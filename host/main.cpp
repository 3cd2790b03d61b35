// sondax: the emulated PC with the editor on it. Reads the machine's command
// line, builds the machine, connects it to a window or to a script, runs the
// editor and ends with its exit code.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/edit_state.h"
#include "core/sondax.h"
#include "core/state_dump.h"
#include "host/audio_setup.h"
#include "host/editor_hooks.h"
#include "host/headless.h"
#include "host/host_failure.h"
#include "host/options.h"
#include "host/script.h"
#include "host/window.h"
#include "machine/machine.h"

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
    };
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
    const host::HostOptions& options = parsed.options;
    std::optional<std::vector<host::Step>> script;
    if (!options.script.empty()) script = host::load_script(options.script);

    const host::Audio audio = open_audio(options);
    machine::Machine machine(options.machine, audio.out.get(), audio.in.get());
    platform::install(&machine);
    const host::EditorHooks hooks = editor_hooks();
    const int code = options.headless
                         ? host::run_headless(machine, script.value_or(std::vector<host::Step>{}), hooks)
                         : host::run_window(machine, std::move(script), hooks, {options.scale, options.fullscreen});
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
