#include "host/window.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <pthread.h>

#include "host/driver_scope.h"
#include "host/file_to_open.h"
#include "host/program_run.h"
#include "host/screen_view.h"
#include "host/script_runner.h"
#include "host/text_screen.h"
#include "host/window_input.h"

namespace host {

namespace {

constexpr int MaxScreenFiles = 999;
// The presenting thread's name, beside the program's "editor".
constexpr const char* WindowThreadName = "window";
constexpr const char* DefaultTitle = "SONDAX";

// The first free name sondax-001.png .. sondax-999.png in the working folder.
std::string free_screen_file()
{
    char name[32];
    for (int n = 1; n <= MaxScreenFiles; ++n) {
        std::snprintf(name, sizeof name, "sondax-%03d.png", n);
        if (!std::filesystem::exists(name)) return name;
    }
    return "";
}

// Print Screen is a host key: the editor never sees it.
void save_screen(const ScreenView& view)
{
    const std::string name = free_screen_file();
    if (!name.empty() && view.save_png(name)) {
        std::fprintf(stderr, "sondax: screen saved as %s\n", name.c_str());
    } else {
        std::fprintf(stderr, "sondax: cannot save the screen in the working folder\n");
    }
}

bool is_print_screen(const SDL_Event& event)
{
    return event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_PRINTSCREEN;
}

// "SONDAX", and the name of the file last loaded or saved once there is one.
std::string title_for(const EditorHooks& hooks)
{
    const std::string name = hooks.file_name ? hooks.file_name() : "";
    return name.empty() ? DefaultTitle : std::string(DefaultTitle) + " - " + name;
}

// The machine's driver in the window: feeds the script, when there is one,
// and reads the file's name where the editor keeps it, on the
// program's thread at its input polls, for the window's title.
class ProgramSide final : public machine::Driver {
public:
    ProgramSide(const EditorHooks& hooks, machine::Driver* script)
        : hooks_(hooks),
          script_(script)
    {
    }

    void on_input_poll() override
    {
        if (std::string now = title_for(hooks_); now != seen_) {
            seen_ = now;
            const std::lock_guard lock(mutex_);
            title_ = std::move(now);
        }
        if (script_) script_->on_input_poll();
    }
    void on_deadline() override
    {
        if (script_) script_->on_deadline();
    }
    // Any thread.
    std::string title() const
    {
        const std::lock_guard lock(mutex_);
        return title_;
    }

private:
    const EditorHooks& hooks_;
    machine::Driver* script_;
    std::string seen_;  // the program's thread's own
    mutable std::mutex mutex_;
    std::string title_ = DefaultTitle;
};

bool is_alt_enter(const SDL_Event& event)
{
    return event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_RETURN
        && (event.key.keysym.mod & KMOD_ALT) != 0;
}

bool is_drop(const SDL_Event& event)
{
    return event.type == SDL_DROPBEGIN || event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT
        || event.type == SDL_DROPCOMPLETE;
}

// Files dropped on the window: the first of a drop is handed to the editor
// to load, as a file named on the command line; the others are left.
class FileDrop {
public:
    void handle(const SDL_Event& event, machine::Machine& machine)
    {
        if (event.type == SDL_DROPBEGIN || event.type == SDL_DROPCOMPLETE) taken_ = false;
        if (event.type != SDL_DROPFILE && event.type != SDL_DROPTEXT) return;
        const std::string path = event.drop.file ? event.drop.file : "";
        SDL_free(event.drop.file);
        if (event.type != SDL_DROPFILE || taken_) return;
        taken_ = true;
        if (const auto reason = unreadable_reason(path)) {
            std::fprintf(stderr, "sondax: the dropped file is not loaded: %s\n", reason->c_str());
        } else {
            machine.request_file(path);
        }
    }

private:
    bool taken_ = false;  // a file of the current drop went to the editor
};

// One host event; true when the window must be drawn again.
bool handle_event(const SDL_Event& event, machine::Machine& machine, ScreenView& view, WindowInput& input,
                  FileDrop& drop)
{
    if (event.type == SDL_QUIT) {
        machine.request_quit();
    } else if (is_drop(event)) {
        drop.handle(event, machine);
    } else if (is_print_screen(event)) {
        if (!event.key.repeat) save_screen(view);
    } else if (is_alt_enter(event)) {
        if (!event.key.repeat) view.toggle_fullscreen();
        return true;
    } else if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.release_all();
        return event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
    } else {
        input.handle(view.to_screen(event));
    }
    return false;
}

// While the picture stands still this long, the loop sleeps until a host
// event or a new frame from the program's thread wakes it (waking SDL costs
// more than the idle editor itself); the first change brings back the
// display rate. It still looks now and then.
constexpr Uint32 SettleMs = 500;
constexpr Uint32 StillIntervalMs = 1000;

// Wakes the event loop with an event of its own: when the program ends, and
// at the program's next frame once the loop has said it sleeps.
class LoopWake {
public:
    LoopWake()
        : event_type_(SDL_RegisterEvents(1))
    {
    }
    void push() const
    {
        SDL_Event event{};
        event.type = event_type_;
        SDL_PushEvent(&event);
    }
    // Program's thread.
    void on_frame()
    {
        if (sleeping_.exchange(false)) push();
    }
    void set_sleeping(bool sleeping) { sleeping_.store(sleeping); }

private:
    Uint32 event_type_;
    std::atomic<bool> sleeping_{false};
};

// The machine calls the listener while the scope lives (the program's
// thread ends inside it).
class FrameListenerScope {
public:
    FrameListenerScope(machine::Machine& machine, std::function<void()> listener)
        : machine_(machine)
    {
        machine_.set_frame_listener(std::move(listener));
    }
    ~FrameListenerScope() { machine_.set_frame_listener(nullptr); }
    FrameListenerScope(const FrameListenerScope&) = delete;
    FrameListenerScope& operator=(const FrameListenerScope&) = delete;

private:
    machine::Machine& machine_;
};

// Waits for host events at most one display refresh at a time (until a new
// frame while nothing moves), and shows new frames as they come.
void event_loop(machine::Machine& machine, ScreenView& view, WindowInput& input, const ProgramThread& program,
                const ProgramSide& side, LoopWake& wake)
{
    bool redraw = true;
    bool still = false;
    std::string title = DefaultTitle;
    Uint32 last_activity_ms = SDL_GetTicks();
    FileDrop drop;
    while (!program.ended()) {
        const Uint32 interval_ms = still ? StillIntervalMs : view.refresh_interval_ms();
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(interval_ms))) {
            do {
                redraw |= handle_event(event, machine, view, input, drop);
            } while (SDL_PollEvent(&event));
            last_activity_ms = SDL_GetTicks();
        }
        input.release_due(SDL_GetTicks());
        // A frame published from here on wakes the next wait; one before is seen now.
        still = SDL_GetTicks() - last_activity_ms >= SettleMs;
        wake.set_sleeping(still);
        if (view.update(machine)) {
            redraw = true;
            still = false;
            last_activity_ms = SDL_GetTicks();
            // A loaded or saved file changes the screen too.
            if (const std::string now = side.title(); now != title) view.set_title(title = now);
        }
        if (redraw) view.present();
        redraw = false;
    }
}

// Shows the program's text output until a key is pressed or the window closed.
void show_text_until_key(ScreenView& view, const ConsoleLog& console)
{
    view.show(text_screen_pixels(console.text()));
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && !event.key.repeat)) return;
        if (event.type == SDL_WINDOWEVENT) view.present();
    }
}

}  // namespace

int run_window(machine::Machine& machine, std::optional<std::vector<Step>> script, const EditorHooks& hooks,
               const WindowOptions& options)
{
    ScreenView view(options.scale, options.fullscreen);
    WindowInput input(machine);
    // Named once the window is open: the main thread's name is the
    // process's, and a window opened under the new name did not take
    // xdotool's input under Xvfb.
    pthread_setname_np(pthread_self(), WindowThreadName);
    std::unique_ptr<ScriptRunner> runner;
    if (script) runner = std::make_unique<ScriptRunner>(machine, std::move(*script), hooks);
    ProgramSide side(hooks, runner.get());
    const DriverScope scope(machine, &side);
    LoopWake wake;
    const FrameListenerScope listener(machine, [&wake] { wake.on_frame(); });
    ProgramThread program(hooks.program, [&wake] { wake.push(); });
    try {
        event_loop(machine, view, input, program, side, wake);
    } catch (...) {
        machine.request_quit();  // the program thread must end before it is joined
        throw;
    }
    const int code = program.join();
    if (options.console && is_startup_error(code)) {
        report_startup_error(code);
        show_text_until_key(view, *options.console);
    }
    return code;
}

}  // namespace host
