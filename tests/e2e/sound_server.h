// A private sound server for one test, living in the test's folder: either
// PulseAudio, or PipeWire with its session manager and its PulseAudio
// service (which need a D-Bus session: a private one). Both have two null
// sinks, "speaker" (the default sink: what the program plays, heard on its
// monitor) and "line" (what the test plays into; its monitor is the default
// source, what the program records), and are reached over the PulseAudio
// protocol. Nothing of the user's session is touched (HOME and the runtime
// folder are the test's). The server ends with the object, also when the
// test fails, and with the test program when that dies.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/tools_needed.h"

namespace e2e {

enum class ServerKind { PulseAudio, PipeWire };

// Skips (or fails) the fixture's SetUp without the programs a server of
// that kind needs.
#define SONDAX_NEED_SOUND_SERVER(kind)                                                                                 \
    do {                                                                                                               \
        if ((kind) == ::e2e::ServerKind::PulseAudio) SONDAX_NEED_TOOLS("pactl", "pulseaudio");                         \
        else SONDAX_NEED_TOOLS("pactl", "pipewire", "wireplumber", "pipewire-pulse", "dbus-run-session");              \
    } while (false)

inline const char* name(ServerKind kind) { return kind == ServerKind::PulseAudio ? "PulseAudio" : "PipeWire"; }

class SoundServer {
public:
    static constexpr int StartSeconds = 30;  // a loaded machine may take long to load the modules

    SoundServer(const std::filesystem::path& folder, ServerKind kind)
        : home_(folder / "pulse"),
          kind_(kind)
    {
        std::filesystem::create_directories(home_ / "run" / "pulse");
        // The socket comes last: once a client gets in, the sinks are there.
        std::ofstream(home_ / "server.pa") << "load-module module-null-sink sink_name=speaker\n"
                                              "load-module module-null-sink sink_name=line\n"
                                              "set-default-sink speaker\n"
                                              "set-default-source line.monitor\n"
                                              "load-module module-native-protocol-unix auth-anonymous=1 socket="
                                           << socket() << "\n";
        pid_ = ::fork();
        if (pid_ == 0) serve();
        if (pid_ < 0) {
            problem_ = "cannot start a process";
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(StartSeconds);
        while (!ready()) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                problem_ = std::string(name(kind_)) + " ended at its start: " + log();
                return;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                problem_ = std::string(name(kind_)) + " was not ready within " + std::to_string(StartSeconds)
                    + " s: " + log();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    // The server's processes form a group of their own.
    ~SoundServer()
    {
        if (pid_ <= 0) return;
        ::kill(-pid_, SIGTERM);
        for (int i = 0; i < 50; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }

    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Empty once the server is ready, else why it is not.
    const std::string& problem() const { return problem_; }

    // Assignments for the start of a shell command that point the program
    // and the sound tools at this server.
    std::string environment() const
    {
        std::string assignments;
        for (const auto& [name, value] : variables()) assignments += name + "='" + value + "' ";
        return assignments;
    }

    // Points this process's sound clients (libpulse, SDL) at this server.
    void enter() const
    {
        for (const auto& [name, value] : variables()) ::setenv(name.c_str(), value.c_str(), 1);
    }

    std::string log() const
    {
        std::ifstream file(home_ / "log.txt");
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

private:
    std::string socket() const { return (home_ / "run" / "pulse" / "native").string(); }

    // What points a sound client at this server.
    std::vector<std::pair<std::string, std::string>> variables() const
    {
        return {{"PULSE_SERVER", "unix:" + socket()},
                {"PULSE_RUNTIME_PATH", (home_ / "run" / "pulse").string()},
                {"XDG_RUNTIME_DIR", (home_ / "run").string()},
                {"HOME", home_.string()}};
    }

    bool pactl(const std::string& args) const
    {
        return std::system((environment() + " pactl " + args + " >/dev/null 2>&1").c_str()) == 0;
    }

    // PulseAudio has read its script once it answers; PipeWire's sinks are
    // made over the protocol, and the defaults hold once its session
    // manager has come up.
    bool ready()
    {
        if (!pactl("info")) return false;
        if (kind_ == ServerKind::PulseAudio) return true;
        if (!sinks_made_) {
            sinks_made_ = pactl("load-module module-null-sink sink_name=speaker")
                && pactl("load-module module-null-sink sink_name=line");
            if (!sinks_made_) return false;
        }
        return pactl("set-default-sink speaker") && pactl("set-default-source line.monitor")
            && std::system((environment() + " pactl info 2>/dev/null | grep -q '^Default Sink: speaker$'").c_str())
            == 0;
    }

    // In the child: the server in the foreground, never leaving when idle,
    // as root too (PulseAudio warns), ended when the test program ends.
    [[noreturn]] void serve() const
    {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::setenv("HOME", home_.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (home_ / "run").c_str(), 1);
        ::setenv("PULSE_RUNTIME_PATH", (home_ / "run" / "pulse").c_str(), 1);
        const int log_file = ::open((home_ / "log.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(log_file, STDOUT_FILENO);
        ::dup2(log_file, STDERR_FILENO);
        if (kind_ == ServerKind::PulseAudio) {
            const std::string script = (home_ / "server.pa").string();
            ::execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false",
                     "--disallow-exit", "-F", script.c_str(), "--log-target=stderr", static_cast<char*>(nullptr));
        } else {
            ::execlp(
                "dbus-run-session", "dbus-run-session", "--", "sh", "-c",
                "pipewire & for i in $(seq 100); do [ -S \"$XDG_RUNTIME_DIR/pipewire-0\" ] && break; sleep 0.1; done; "
                "wireplumber & pipewire-pulse & wait",
                static_cast<char*>(nullptr));
        }
        ::_exit(127);
    }

    std::filesystem::path home_;
    ServerKind kind_;
    bool sinks_made_ = false;
    pid_t pid_ = -1;
    std::string problem_;
};

}  // namespace e2e
