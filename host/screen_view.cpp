#include "host/screen_view.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/host_failure.h"
#include "host/png_writer.h"
#include "host/pointer_overlay.h"
#include "host/x_errors.h"

namespace host {

namespace {

constexpr int Width = machine::ScreenWidth;
constexpr int Height = machine::ScreenHeight;
constexpr Uint32 DefaultRefreshHz = 60;

int fitting_scale()
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return std::max(1, std::min(usable.w / Width, usable.h / Height));
}

// SDL falls back to an invisible window when there is no display; that is
// taken only when asked for by name (SDL_VIDEODRIVER).
bool on_a_display()
{
    const std::string driver = SDL_GetCurrentVideoDriver();
    return (driver != "offscreen" && driver != "dummy") || std::getenv("SDL_VIDEODRIVER") != nullptr;
}

// Mesa's software rasterizers: an OpenGL renderer on one of them costs far
// more than SDL's own software renderer for a picture this size.
bool rasterizes_in_software(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned GlRenderer = 0x1F01;
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get_string ? get_string(GlRenderer) : nullptr;
    if (!name) return false;
    const std::string text(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (text.find(software) != std::string::npos) return true;
    return false;
}

bool same_screen(const machine::Frame& a, const machine::Frame& b)
{
    return a.graphics == b.graphics && a.refresh_on == b.refresh_on && a.planes == b.planes
        && a.attribute == b.attribute && a.dac == b.dac;
}

SDL_Texture* make_texture(SDL_Renderer* renderer)
{
    return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, Width, Height);
}

}  // namespace

SDL_Rect picture_rect(int drawable_w, int drawable_h)
{
    int w = Width, h = Height;
    const int scale = std::min(drawable_w / Width, drawable_h / Height);
    if (scale >= 1) {
        w *= scale;
        h *= scale;
    } else if (drawable_w * Height < drawable_h * Width) {
        w = std::max(1, drawable_w);
        h = std::max(1, drawable_w * Height / Width);
    } else {
        w = std::max(1, drawable_h * Width / Height);
        h = std::max(1, drawable_h);
    }
    return {(drawable_w - w) / 2, (drawable_h - h) / 2, w, h};
}

ScreenView::ScreenView(int scale, bool fullscreen)
    : latest_(std::make_unique<machine::Frame>()),
      shown_(std::make_unique<machine::Frame>()),
      screen_(Width * Height, 0),
      picture_(Width * Height, 0)
{
    outlive_stale_window_errors();  // before SDL, which keeps the handler it finds and puts it back at the end
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw HostFailure(ExitMachineFailure, std::string("cannot open a window: ") + SDL_GetError());
    }
    if (!on_a_display()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw HostFailure(ExitMachineFailure, "no display to open a window on (--headless runs without one)");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (scale == 0) scale = fitting_scale();
    open(scale, fullscreen);
    // Unless a renderer is asked for by name, a GPU-less OpenGL gives way to
    // SDL's software renderer drawing straight into the same window.
    if (renderer_ && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr && rasterizes_in_software(renderer_)) {
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        texture_ = renderer_ ? make_texture(renderer_) : nullptr;
    }
    if (!texture_) {
        const std::string reason = std::string("cannot open a window: ") + SDL_GetError();
        release();
        throw HostFailure(ExitMachineFailure, reason);
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    SDL_DisplayMode mode;
    const bool known = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0;
    interval_ms_ = 1000 / (known ? static_cast<Uint32>(mode.refresh_rate) : DefaultRefreshHz);
}

ScreenView::~ScreenView() { release(); }

// The window is made for OpenGL where there is one, so that the renderer
// need not make it again (a second window would flash up).
void ScreenView::open(int scale, bool fullscreen)
{
    for (Uint32 opengl : {Uint32{SDL_WINDOW_OPENGL}, Uint32{0}}) {
        window_ = SDL_CreateWindow("SONDAX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width * scale,
                                   Height * scale, opengl);
        if (window_) break;
    }
    if (!window_) return;
    if (fullscreen) toggle_fullscreen();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_) texture_ = make_texture(renderer_);
}

void ScreenView::release()
{
    if (released_) return;
    released_ = true;
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool ScreenView::update(const machine::Machine& machine)
{
    if (!machine.latest_frame(*latest_) || same_picture(*latest_, *shown_)) return false;
    const bool screen_changed = !same_screen(*latest_, *shown_);
    *shown_ = *latest_;
    if (screen_changed) machine::frame_to_rgb(*shown_, screen_.data());
    picture_ = screen_;
    if (shown_->graphics && shown_->pointer_visible) {
        draw_pointer(picture_.data(), Width, Height, shown_->pointer_x, shown_->pointer_y);
    }
    return true;
}

bool ScreenView::same_picture(const machine::Frame& a, const machine::Frame& b) const
{
    return a.pointer_x == b.pointer_x && a.pointer_y == b.pointer_y && a.pointer_visible == b.pointer_visible
        && same_screen(a, b);
}

// Placed anew for every frame from the drawable's present size, so a
// switch to full screen and back (with or without a window manager that
// says so) never leaves the picture where the old size had it.
SDL_Rect ScreenView::current_picture_rect() const
{
    int w = Width, h = Height;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return picture_rect(w, h);
}

void ScreenView::present()
{
    SDL_UpdateTexture(texture_, nullptr, picture_.data(), Width * static_cast<int>(sizeof(uint32_t)));
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect rect = current_picture_rect();
    SDL_RenderCopy(renderer_, texture_, nullptr, &rect);
    SDL_RenderPresent(renderer_);
}

// Window coordinates are in the window's points, which a high-density
// display splits into several drawable pixels.
SDL_Event ScreenView::to_screen(const SDL_Event& event) const
{
    if (event.type != SDL_MOUSEMOTION) return event;
    int window_w = 1, window_h = 1, drawable_w = 1, drawable_h = 1;
    SDL_GetWindowSize(window_, &window_w, &window_h);
    SDL_GetRendererOutputSize(renderer_, &drawable_w, &drawable_h);
    const SDL_Rect rect = picture_rect(drawable_w, drawable_h);
    const auto along = [](int point, int points, int pixels, int first, int span, int size) {
        const int64_t pixel = static_cast<int64_t>(point) * pixels / std::max(1, points);
        return static_cast<int>((pixel - first) * size / span);
    };
    SDL_Event mapped = event;
    mapped.motion.x = along(event.motion.x, window_w, drawable_w, rect.x, rect.w, Width);
    mapped.motion.y = along(event.motion.y, window_h, drawable_h, rect.y, rect.h, Height);
    return mapped;
}

// Full screen is a borderless window over the whole display, moved and
// sized as any window is. The window system reports the size it really
// got, also where no window manager would carry out a full-screen request
// (SDL then takes the display's size for the window's while the window
// keeps its own, and the picture lands off centre).
void ScreenView::toggle_fullscreen()
{
    if (full_screen_) {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    } else {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_Rect display;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) return;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
    }
    full_screen_ = !full_screen_;
}

void ScreenView::set_title(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void ScreenView::show(const std::vector<uint32_t>& pixels)
{
    picture_ = pixels;
    present();
}

bool ScreenView::save_png(const std::string& path) const { return write_png(path, screen_.data(), Width, Height); }

}  // namespace host
