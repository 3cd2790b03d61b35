#include "host/screen_view.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/host_failure.h"
#include "host/png_writer.h"
#include "host/pointer_overlay.h"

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
    return a.graphics == b.graphics && a.refresh_on == b.refresh_on && a.planes == b.planes &&
           a.attribute == b.attribute && a.dac == b.dac;
}

// The screen's texture, scaled by whole steps into the window.
SDL_Texture* make_texture(SDL_Renderer* renderer)
{
    SDL_RenderSetLogicalSize(renderer, Width, Height);
    SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, Width, Height);
}

}  // namespace

ScreenView::ScreenView(int scale, bool fullscreen)
    : latest_(std::make_unique<machine::Frame>()),
      shown_(std::make_unique<machine::Frame>()),
      screen_(Width * Height, 0),
      picture_(Width * Height, 0)
{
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
    const Uint32 flags = fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    for (Uint32 opengl : {Uint32{SDL_WINDOW_OPENGL}, Uint32{0}}) {
        window_ = SDL_CreateWindow("SONDAX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width * scale,
                                   Height * scale, flags | opengl);
        if (window_) break;
    }
    if (!window_) return;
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
    return a.pointer_x == b.pointer_x && a.pointer_y == b.pointer_y && a.pointer_visible == b.pointer_visible &&
           same_screen(a, b);
}

void ScreenView::present()
{
    SDL_UpdateTexture(texture_, nullptr, picture_.data(), Width * static_cast<int>(sizeof(uint32_t)));
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void ScreenView::toggle_fullscreen()
{
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void ScreenView::set_title(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void ScreenView::show(const std::vector<uint32_t>& pixels)
{
    picture_ = pixels;
    present();
}

bool ScreenView::save_png(const std::string& path) const { return write_png(path, screen_.data(), Width, Height); }

}  // namespace host
