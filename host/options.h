// The command line of the machine in front of the editor. The editor itself
// reads no arguments.
#pragma once

#include <string>
#include <vector>

#include "machine/machine.h"

namespace host {

constexpr const char* VersionText = "sondax 2.0";

struct HostOptions {
    machine::Options machine;  // card, ports, mouse, VGA, drives
    bool headless = false;     // no window, no audio device, virtual time
    std::string script;        // script file; empty: none
    std::string audio_out;     // WAV file of what is heard
    std::string audio_trace;   // trace of every sample played
    std::string audio_in;      // what the input hears; empty: the mode's default
    bool audio_stats = false;  // print playback underrun figures at exit
    int scale = 0;             // window scale; 0: the largest that fits the desktop
    bool fullscreen = false;
    std::string file;  // FILE to load at start; empty: none
};

enum class Action { Run, Help, Version };

struct ParsedCommandLine {
    Action action = Action::Run;
    HostOptions options;
};

// Reads the arguments after the program name: options, then at most one
// FILE (after "--" it may start with '-'). A bad option or value, or a second
// FILE, throws HostFailure with ExitBadOption and a one-line reason. The file
// drive is D:, or the first of E: to H: no --drive gave.
ParsedCommandLine parse_options(const std::vector<std::string>& args);

// The --help text.
std::string usage_text();

}  // namespace host
