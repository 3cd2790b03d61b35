// A private PulseAudio server for one test, living in the test's folder:
// two null sinks, "speaker" (the default sink: what the program plays, heard
// on its monitor) and "line" (what the test plays into; its monitor is the
// default source, what the program records). Nothing of the user's session
// is touched (HOME and the runtime folder are the test's) and no D-Bus is
// needed. The server ends with the object, also when the test fails, and
// with the test program when that dies.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace e2e {

class SoundServer {
public:
    static constexpr int StartSeconds = 30;  // a loaded machine may take long to load the modules

    explicit SoundServer(const std::filesystem::path& folder) : home_(folder / "pulse")
    {
        std::filesystem::create_directories(home_ / "run");
        // The socket comes last: once a client gets in, the sinks are there.
        std::ofstream(home_ / "server.pa")
            << "load-module module-null-sink sink_name=speaker\n"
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
        while (!answers()) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                problem_ = "pulseaudio ended at its start: " + log();
                return;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                problem_ = "pulseaudio did not answer within " + std::to_string(StartSeconds) + " s: " + log();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    ~SoundServer()
    {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 50; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }

    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Empty once the server answers, else why it does not.
    const std::string& problem() const { return problem_; }

    // Assignments for the start of a shell command that point the program
    // and the sound tools at this server.
    std::string environment() const
    {
        return "PULSE_SERVER=unix:" + socket() + " PULSE_RUNTIME_PATH='" + (home_ / "run").string() +
               "' XDG_RUNTIME_DIR='" + (home_ / "run").string() + "' HOME='" + home_.string() + "'";
    }

    std::string log() const
    {
        std::ifstream file(home_ / "log.txt");
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

private:
    std::string socket() const { return (home_ / "native").string(); }

    bool answers() const { return std::system((environment() + " pactl info >/dev/null 2>&1").c_str()) == 0; }

    // In the child: the server in the foreground, never leaving when idle,
    // as root too (it warns), ended when the test program ends.
    [[noreturn]] void serve() const
    {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::setenv("HOME", home_.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (home_ / "run").c_str(), 1);
        ::setenv("PULSE_RUNTIME_PATH", (home_ / "run").c_str(), 1);
        const std::string log_target = "--log-target=file:" + (home_ / "log.txt").string();
        const std::string script = (home_ / "server.pa").string();
        ::execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false",
                 "--disallow-exit", "-F", script.c_str(), log_target.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }

    std::filesystem::path home_;
    pid_t pid_ = -1;
    std::string problem_;
};

}  // namespace e2e
