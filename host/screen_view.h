// The SDL window and the picture in it: the emulated screen scaled by an
// integer factor and centred in whatever the window's drawable is now, with
// the mouse pointer drawn over it.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "machine/frame.h"
#include "machine/machine.h"

namespace host {

// Where the 640 x 480 screen goes in a drawable of this many pixels: the
// largest whole multiple that fits (a smaller one keeps the proportions),
// centred.
SDL_Rect picture_rect(int drawable_w, int drawable_h);

class ScreenView {
public:
    ScreenView(int scale, bool fullscreen);  // throws HostFailure
    ~ScreenView();
    ScreenView(const ScreenView&) = delete;
    ScreenView& operator=(const ScreenView&) = delete;

    // Takes the machine's latest frame; true when the picture changed.
    bool update(const machine::Machine& machine);
    void present();
    void toggle_fullscreen();
    void set_title(const std::string& title);
    // Shows these 640 x 480 pixels (0x00RRGGBB) in place of the machine's screen.
    void show(const std::vector<uint32_t>& pixels);
    // Writes the emulated screen as shown, without the pointer; false on failure.
    bool save_png(const std::string& path) const;
    // A pointer motion with its window coordinates turned into screen pixels
    // of the picture as it is placed now; other events come back unchanged.
    SDL_Event to_screen(const SDL_Event& event) const;
    // How long to wait for events between two looks at the machine.
    Uint32 refresh_interval_ms() const { return interval_ms_; }

private:
    // The window, its renderer and texture; null members when one failed.
    void open(int scale, bool fullscreen);
    void release();
    bool same_picture(const machine::Frame& a, const machine::Frame& b) const;
    SDL_Rect current_picture_rect() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::unique_ptr<machine::Frame> latest_;  // as the machine last published it
    std::unique_ptr<machine::Frame> shown_;   // what the picture shows
    std::vector<uint32_t> screen_;            // the shown frame as RGB
    std::vector<uint32_t> picture_;           // screen_ with the pointer
    Uint32 interval_ms_ = 16;
    bool full_screen_ = false;
    SDL_Rect windowed_{};    // where the window was before full screen
    bool released_ = false;  // the video subsystem has been given back
};

}  // namespace host
