// Drives the real program in a window as a user does: a private X server
// (Xvfb, on a display it picks itself), commands run under it in the test's
// folder, the program's window found by its name, the pointer moved and
// clicked at the emulated screen's coordinates (the window shows the screen
// at scale 1), keys sent with xdotool, and pictures of the window grabbed
// once they stand still. Every wait polls a condition against a deadline;
// a deadline passed fails the test, so that a loaded machine or a sanitized
// program makes the test slower, never wrong.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "tests/e2e/picture.h"

namespace e2e {

// Environment for a run in a window: no audio device, and no leak report
// in sanitizer builds (the X11 and D-Bus libraries under SDL keep memory to
// the end; leaks of our own code show in the headless runs).
inline const char* WindowEnvironment = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\"";

using Seconds = std::chrono::seconds;

// How long any one wait of a window test may take: far beyond what a
// loaded machine or a sanitized program needs.
constexpr Seconds WaitLimit{60};

// Polls `done` every 20 ms until it holds or `limit` has passed; whether it held.
inline bool poll_until(const std::function<bool()>& done, std::chrono::milliseconds limit = WaitLimit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A command's standard output, trailing blanks and newlines cut.
inline std::string command_output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char chunk[256];
        while (std::fgets(chunk, sizeof chunk, pipe)) out += chunk;
        ::pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// Xvfb with a 1024 x 768 screen on a display number it finds free (it
// names it once it accepts clients); ends with the object, and with the
// test program when that dies. It never resets when its last client leaves:
// a program connecting during a reset would find no display.
class XServer {
public:
    XServer()
    {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(ready[0]);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(ready[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                     "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        // The display's number and a newline, once the server accepts clients.
        std::string named;
        const auto deadline = std::chrono::steady_clock::now() + WaitLimit;
        while (pid_ > 0 && named.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd readable{ready[0], POLLIN, 0};
            char chunk[16];
            const ssize_t got = ::poll(&readable, 1, 100) == 1 ? ::read(ready[0], chunk, sizeof chunk) : -1;
            if (got == 0) break;  // the server ended
            if (got > 0) named.append(chunk, static_cast<size_t>(got));
        }
        const size_t digits = named.find_first_not_of("0123456789");
        if (digits > 0 && digits != std::string::npos && named[digits] == '\n')
            display_ = ":" + named.substr(0, digits);
        ::close(ready[0]);
    }
    ~XServer()
    {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", empty when the server did not come up.
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Commands (the program under test) run in the test's folder under an X
// server of the driver's own, and a window on it worked from outside.
class WindowDriver {
public:
    explicit WindowDriver(std::filesystem::path folder)
        : folder_(std::move(folder)),
          x_(std::make_unique<XServer>()),
          display_(x_->display())
    {
    }
    // On a display that runs already (the test program's own).
    WindowDriver(std::filesystem::path folder, std::string display)
        : folder_(std::move(folder)),
          display_(std::move(display))
    {
    }
    ~WindowDriver() { end(); }
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    // False (and a failure) when the X server did not come up.
    bool ready() const
    {
        if (!display_.empty()) return true;
        ADD_FAILURE() << "Xvfb did not start";
        return false;
    }

    const std::string& display() const { return display_; }

    // Starts `command` through sh in the folder, in the background, with
    // the display and the window environment exported. A command that
    // begins with exec is the process pid() and signal() reach.
    void start(const std::string& command)
    {
        end();
        window_.clear();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const std::string line = "cd '" + folder_.string() + "' && export DISPLAY=" + display_ + " "
                + WindowEnvironment + " && " + command;
            ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }

    // Runs `command` to its end: its exit code, -1 when it was ended at the limit.
    int run(const std::string& command, Seconds limit = WaitLimit)
    {
        start(command);
        return wait(limit);
    }

    // The started command's exit code once it ends within `limit`; after
    // that it is ended, the test fails and the code is -1.
    int wait(Seconds limit = WaitLimit)
    {
        int status = 0;
        const bool ended = poll_until([&] { return pid_ <= 0 || ::waitpid(pid_, &status, WNOHANG) == pid_; }, limit);
        if (!ended) {
            ADD_FAILURE() << "still running after " << limit.count() << " s";
            end();
            return -1;
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Whether the started command runs; it may not be waited for after false.
    bool running() const
    {
        siginfo_t info{};
        return pid_ > 0 && ::waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    }
    pid_t pid() const { return pid_; }
    void signal(int number) const { ::kill(pid_, number); }

    // The started program's thread names, one a line (for a command that
    // begins with exec).
    std::string thread_names() const
    {
        std::string names;
        std::error_code gone;
        for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", gone)) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            if (std::getline(comm, name)) names += name + "\n";
        }
        return names;
    }

    // Finds the window named `title` and gives it the keyboard; false (and
    // a failure) when it does not come.
    bool find_window(const std::string& title = "^SONDAX$")
    {
        if (!poll_until([&] {
                window_ = command_output(xdotool("search --name '" + title + "'") + " | head -n 1");
                return !window_.empty() || (pid_ > 0 && !running());
            })
            || window_.empty()) {
            ADD_FAILURE() << "no window named " << title << (running() ? "" : ": the program ended");
            return false;
        }
        send("windowfocus --sync " + window_);
        return true;
    }

    // The window found last (an X window id).
    const std::string& window_id() const { return window_; }

    // Works with a window found elsewhere (on this display).
    void use_window(const std::string& id) { window_ = id; }

    // Input, each sent as it comes: positions are the emulated screen's.
    void move(int x, int y)
    {
        send("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void move_on_screen(int x, int y) { send("mousemove " + std::to_string(x) + " " + std::to_string(y)); }
    void click(int button = 1) { send("click " + std::to_string(button)); }
    void press(int button = 1) { send("mousedown " + std::to_string(button)); }
    void release(int button = 1) { send("mouseup " + std::to_string(button)); }
    void key(const std::string& keys) { send("key --window " + window_ + " " + keys); }
    void key_down(const std::string& key) { send("keydown --window " + window_ + " " + key); }
    void key_up(const std::string& key) { send("keyup --window " + window_ + " " + key); }
    void type(const std::string& text) { send("type --window " + window_ + " '" + text + "'"); }

    // The pointer moved to (x, y) once the picture shows it there, then a click.
    bool click_at(int x, int y, int button = 1)
    {
        move(x, y);
        if (!settled()) return false;
        click(button);
        return true;
    }

    std::string title() { return command_output(xdotool("getwindowname " + window_)); }

    // The window's picture grabbed into `name` in the folder, once two
    // grabs in a row are equal and `shows` holds for it; false (and a
    // failure) when that does not come within the limit.
    bool shot(const std::string& name, const std::function<bool(const Picture&)>& shows = {},
              const std::string& of = "")
    {
        Picture before;
        const bool still = poll_until([&] {
            Picture now = grab(name, of);
            const bool done = !now.empty() && now == before && (!shows || shows(now));
            before = std::move(now);
            return done;
        });
        if (still) last_ = before;
        else ADD_FAILURE() << "the picture of " << name << " did not settle as expected";
        return still;
    }

    // The window's picture grabbed into `name` once `shows` holds for it,
    // still or not (the program draws all the time).
    bool seen(const std::string& name, const std::function<bool(const Picture&)>& shows)
    {
        if (poll_until([&] { return shows(grab(name, "")); })) return true;
        ADD_FAILURE() << "the picture of " << name << " never showed what was expected";
        return false;
    }

    // A picture of the whole screen (the window in full screen mode).
    bool screen_shot(const std::string& name, const std::function<bool(const Picture&)>& shows = {})
    {
        return shot(name, shows, "root");
    }

    // The picture once it stands still after the last input.
    bool settled(const std::string& name = ".settled.png") { return shot(name); }

    // The picture once it differs from the one of the last shot and stands
    // still: the program has answered the last input.
    bool answered(const std::string& name = ".settled.png")
    {
        const Picture previous = last_;
        return shot(name, [&](const Picture& p) { return p != previous; });
    }

    // Ends the started command (its whole process group) if it still runs.
    void end()
    {
        if (pid_ <= 0) return;
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    std::string xdotool(const std::string& args) const { return "DISPLAY=" + display_ + " xdotool " + args; }
    void send(const std::string& args) const { std::system((xdotool(args) + " >/dev/null 2>&1").c_str()); }

    // One grab of the window (or "root"), left in `name` in the folder.
    Picture grab(const std::string& name, const std::string& of)
    {
        const std::filesystem::path file = folder_ / name;
        std::filesystem::remove(file);
        std::system(("DISPLAY=" + display_ + " import -window " + (of.empty() ? window_ : of) + " '" + file.string()
                     + "' 2>/dev/null")
                        .c_str());
        return Picture::read(file);
    }

    std::filesystem::path folder_;
    std::unique_ptr<XServer> x_;
    std::string display_;
    pid_t pid_ = -1;
    std::string window_;
    Picture last_;  // the last shot
};

}  // namespace e2e
