// The SDL2 library, loaded the first time the window host calls into it:
// the headless host never maps SDL and the many libraries beneath it
// (display, sound server, codecs), which would otherwise take most of a
// scripted run's start-up. sdl_forwarders.cpp defines each SDL function the
// hosts call as a forwarder to this table, so the calls read as plain SDL.
#pragma once

#include <SDL.h>

// The SDL functions the hosts use, each as X(result, name without "SDL_",
// (parameters), (arguments)): the table below, the loader and the
// forwarders are all made from this one list.
#define SDL_FUNCTIONS(X)                                                                                               \
    X(void, CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))                                                          \
    X(SDL_Renderer*, CreateRenderer, (SDL_Window * window, int index, Uint32 flags), (window, index, flags))           \
    X(SDL_Texture*, CreateTexture, (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),                 \
      (renderer, format, access, w, h))                                                                                \
    X(SDL_Window*, CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),                        \
      (title, x, y, w, h, flags))                                                                                      \
    X(void, DestroyRenderer, (SDL_Renderer * renderer), (renderer))                                                    \
    X(void, DestroyTexture, (SDL_Texture * texture), (texture))                                                        \
    X(void, DestroyWindow, (SDL_Window * window), (window))                                                            \
    X(void, free, (void* mem), (mem))                                                                                  \
    X(void*, GL_GetProcAddress, (const char* proc), (proc))                                                            \
    X(const char*, GetCurrentVideoDriver, (), ())                                                                      \
    X(int, GetDisplayBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))                                 \
    X(int, GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))                           \
    X(const char*, GetError, (), ())                                                                                   \
    X(const char*, GetHint, (const char* name), (name))                                                                \
    X(int, GetRendererInfo, (SDL_Renderer * renderer, SDL_RendererInfo * info), (renderer, info))                      \
    X(int, GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h), (renderer, w, h))                         \
    X(Uint32, GetTicks, (), ())                                                                                        \
    X(int, GetWindowDisplayIndex, (SDL_Window * window), (window))                                                     \
    X(int, GetWindowDisplayMode, (SDL_Window * window, SDL_DisplayMode * mode), (window, mode))                        \
    X(void, GetWindowPosition, (SDL_Window * window, int* x, int* y), (window, x, y))                                  \
    X(void, GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))                                      \
    X(int, InitSubSystem, (Uint32 flags), (flags))                                                                     \
    X(void, LockAudioDevice, (SDL_AudioDeviceID dev), (dev))                                                           \
    X(SDL_AudioDeviceID, OpenAudioDevice,                                                                              \
      (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained, int allowed_changes), \
      (device, iscapture, desired, obtained, allowed_changes))                                                         \
    X(void, PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))                                  \
    X(int, PollEvent, (SDL_Event * event), (event))                                                                    \
    X(int, PushEvent, (SDL_Event * event), (event))                                                                    \
    X(void, QuitSubSystem, (Uint32 flags), (flags))                                                                    \
    X(Uint32, RegisterEvents, (int numevents), (numevents))                                                            \
    X(int, RenderClear, (SDL_Renderer * renderer), (renderer))                                                         \
    X(int, RenderCopy,                                                                                                 \
      (SDL_Renderer * renderer, SDL_Texture * texture, const SDL_Rect* srcrect, const SDL_Rect* dstrect),              \
      (renderer, texture, srcrect, dstrect))                                                                           \
    X(void, RenderPresent, (SDL_Renderer * renderer), (renderer))                                                      \
    X(int, RenderSetViewport, (SDL_Renderer * renderer, const SDL_Rect* rect), (renderer, rect))                       \
    X(SDL_bool, SetHint, (const char* name, const char* value), (name, value))                                         \
    X(int, SetRenderDrawColor, (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a), (renderer, r, g, b, a))  \
    X(void, SetWindowBordered, (SDL_Window * window, SDL_bool bordered), (window, bordered))                           \
    X(void, SetWindowPosition, (SDL_Window * window, int x, int y), (window, x, y))                                    \
    X(void, SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))                                        \
    X(void, SetWindowTitle, (SDL_Window * window, const char* title), (window, title))                                 \
    X(int, ShowCursor, (int toggle), (toggle))                                                                         \
    X(void, StartTextInput, (), ())                                                                                    \
    X(void, UnlockAudioDevice, (SDL_AudioDeviceID dev), (dev))                                                         \
    X(int, UpdateTexture, (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),                \
      (texture, rect, pixels, pitch))                                                                                  \
    X(int, WaitEvent, (SDL_Event * event), (event))                                                                    \
    X(int, WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout))

namespace host {

// The SDL functions the hosts use, as found in the loaded library.
struct SdlFunctions {
// The member's type comes from the SDL header's own declaration of SDL_name, so each pointer has
// exactly the library's signature. The parameters and arguments columns of the list are not used
// here.
#define SDL_FUNCTION_POINTER(result, name, parameters, arguments) decltype(&SDL_##name) name;
    // Expands to one pointer member per list entry, named without the SDL_ prefix, so a call reads
    // as sdl().CreateWindow(...).
    SDL_FUNCTIONS(SDL_FUNCTION_POINTER)
#undef SDL_FUNCTION_POINTER
};

// The table, loading the library on the first call. Throws HostFailure
// (ExitMachineFailure) when the library or one of its functions cannot be
// found; a later call tries again.
const SdlFunctions& sdl();

}  // namespace host
