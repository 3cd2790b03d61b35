// The SDL functions the hosts call, each passing its call on to the library
// loaded at the first of them (host/sdl_library.h). The executable is not
// linked against SDL: these definitions are the ones its calls reach.
#include <SDL.h>

#include "host/sdl_library.h"

using host::sdl;

void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) { sdl().CloseAudioDevice(dev); }
SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags)
{
    return sdl().CreateRenderer(window, index, flags);
}
SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h)
{
    return sdl().CreateTexture(renderer, format, access, w, h);
}
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags)
{
    return sdl().CreateWindow(title, x, y, w, h, flags);
}
void SDL_DestroyRenderer(SDL_Renderer* renderer) { sdl().DestroyRenderer(renderer); }
void SDL_DestroyTexture(SDL_Texture* texture) { sdl().DestroyTexture(texture); }
void SDL_DestroyWindow(SDL_Window* window) { sdl().DestroyWindow(window); }
void* SDL_GL_GetProcAddress(const char* proc) { return sdl().GL_GetProcAddress(proc); }
const char* SDL_GetCurrentVideoDriver() { return sdl().GetCurrentVideoDriver(); }
int SDL_GetDisplayBounds(int displayIndex, SDL_Rect* rect) { return sdl().GetDisplayBounds(displayIndex, rect); }
int SDL_GetDisplayUsableBounds(int displayIndex, SDL_Rect* rect)
{
    return sdl().GetDisplayUsableBounds(displayIndex, rect);
}
const char* SDL_GetError() { return sdl().GetError(); }
const char* SDL_GetHint(const char* name) { return sdl().GetHint(name); }
int SDL_GetRendererInfo(SDL_Renderer* renderer, SDL_RendererInfo* info) { return sdl().GetRendererInfo(renderer, info); }
int SDL_GetRendererOutputSize(SDL_Renderer* renderer, int* w, int* h)
{
    return sdl().GetRendererOutputSize(renderer, w, h);
}
Uint32 SDL_GetTicks() { return sdl().GetTicks(); }
int SDL_GetWindowDisplayIndex(SDL_Window* window) { return sdl().GetWindowDisplayIndex(window); }
int SDL_GetWindowDisplayMode(SDL_Window* window, SDL_DisplayMode* mode) { return sdl().GetWindowDisplayMode(window, mode); }
void SDL_GetWindowPosition(SDL_Window* window, int* x, int* y) { sdl().GetWindowPosition(window, x, y); }
void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) { sdl().GetWindowSize(window, w, h); }
int SDL_InitSubSystem(Uint32 flags) { return sdl().InitSubSystem(flags); }
void SDL_LockAudioDevice(SDL_AudioDeviceID dev) { sdl().LockAudioDevice(dev); }
SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int allowed_changes)
{
    return sdl().OpenAudioDevice(device, iscapture, desired, obtained, allowed_changes);
}
void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) { sdl().PauseAudioDevice(dev, pause_on); }
int SDL_PollEvent(SDL_Event* event) { return sdl().PollEvent(event); }
int SDL_PushEvent(SDL_Event* event) { return sdl().PushEvent(event); }
void SDL_QuitSubSystem(Uint32 flags) { sdl().QuitSubSystem(flags); }
Uint32 SDL_RegisterEvents(int numevents) { return sdl().RegisterEvents(numevents); }
int SDL_RenderClear(SDL_Renderer* renderer) { return sdl().RenderClear(renderer); }
int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect, const SDL_Rect* dstrect)
{
    return sdl().RenderCopy(renderer, texture, srcrect, dstrect);
}
void SDL_RenderPresent(SDL_Renderer* renderer) { sdl().RenderPresent(renderer); }
int SDL_RenderSetViewport(SDL_Renderer* renderer, const SDL_Rect* rect) { return sdl().RenderSetViewport(renderer, rect); }
SDL_bool SDL_SetHint(const char* name, const char* value) { return sdl().SetHint(name, value); }
int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    return sdl().SetRenderDrawColor(renderer, r, g, b, a);
}
void SDL_SetWindowBordered(SDL_Window* window, SDL_bool bordered) { sdl().SetWindowBordered(window, bordered); }
void SDL_SetWindowPosition(SDL_Window* window, int x, int y) { sdl().SetWindowPosition(window, x, y); }
void SDL_SetWindowSize(SDL_Window* window, int w, int h) { sdl().SetWindowSize(window, w, h); }
void SDL_SetWindowTitle(SDL_Window* window, const char* title) { sdl().SetWindowTitle(window, title); }
int SDL_ShowCursor(int toggle) { return sdl().ShowCursor(toggle); }
void SDL_StartTextInput() { sdl().StartTextInput(); }
void SDL_UnlockAudioDevice(SDL_AudioDeviceID dev) { sdl().UnlockAudioDevice(dev); }
int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch)
{
    return sdl().UpdateTexture(texture, rect, pixels, pitch);
}
int SDL_WaitEvent(SDL_Event* event) { return sdl().WaitEvent(event); }
int SDL_WaitEventTimeout(SDL_Event* event, int timeout) { return sdl().WaitEventTimeout(event, timeout); }
