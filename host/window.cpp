#include "host/window.h"

#include <memory>

#include "host/driver_scope.h"
#include "host/program_run.h"
#include "host/screen_view.h"
#include "host/script_runner.h"
#include "host/window_input.h"

namespace host {

namespace {

bool is_alt_enter(const SDL_Event& event)
{
    return event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_RETURN &&
           (event.key.keysym.mod & KMOD_ALT) != 0;
}

// One host event; true when the window must be drawn again.
bool handle_event(const SDL_Event& event, machine::Machine& machine, ScreenView& view, WindowInput& input)
{
    if (event.type == SDL_QUIT) {
        machine.request_quit();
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

// While the picture stands still this long, the loop looks at the machine
// less often: waking SDL costs more than the idle editor itself. Host events
// still wake it at once, and the first change brings back the display rate.
constexpr Uint32 SettleMs = 500;
constexpr Uint32 StillIntervalMs = 100;

// Waits for host events at most one display refresh at a time (longer while
// nothing moves), and shows new frames as they come.
void event_loop(machine::Machine& machine, ScreenView& view, WindowInput& input, const ProgramThread& program)
{
    bool redraw = true;
    Uint32 last_activity_ms = SDL_GetTicks();
    while (!program.ended()) {
        const bool still = SDL_GetTicks() - last_activity_ms >= SettleMs;
        const Uint32 interval_ms = still ? StillIntervalMs : view.refresh_interval_ms();
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(interval_ms))) {
            do {
                redraw |= handle_event(event, machine, view, input);
            } while (SDL_PollEvent(&event));
            last_activity_ms = SDL_GetTicks();
        }
        input.release_due(SDL_GetTicks());
        if (view.update(machine)) {
            redraw = true;
            last_activity_ms = SDL_GetTicks();
        }
        if (redraw) view.present();
        redraw = false;
    }
}

}  // namespace

int run_window(machine::Machine& machine, std::optional<std::vector<Step>> script, const EditorHooks& hooks,
               const WindowOptions& options)
{
    ScreenView view(options.scale, options.fullscreen);
    WindowInput input(machine);
    std::unique_ptr<ScriptRunner> runner;
    if (script) runner = std::make_unique<ScriptRunner>(machine, std::move(*script), hooks);
    const DriverScope scope(machine, runner.get());
    const Uint32 wake_event = SDL_RegisterEvents(1);
    ProgramThread program(hooks.program, [wake_event] {
        SDL_Event event{};
        event.type = wake_event;
        SDL_PushEvent(&event);
    });
    try {
        event_loop(machine, view, input, program);
    } catch (...) {
        machine.request_quit();  // the program thread must end before it is joined
        throw;
    }
    return program.join();
}

}  // namespace host
