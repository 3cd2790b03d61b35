#include "host/sdl_library.h"

#include <dlfcn.h>

#include <string>

#include "host/host_failure.h"

namespace host {
namespace {

// The run-time library of SDL 2, by its Debian package's shared object name.
constexpr const char* SdlLibraryName = "libSDL2-2.0.so.0";

[[noreturn]] void cannot_load(const std::string& why)
{
    throw HostFailure(ExitMachineFailure, "cannot load SDL2 for the window: " + why);
}

template <class Function>
void resolve(void* library, const char* name, Function& into)
{
    into = reinterpret_cast<Function>(dlsym(library, name));
    if (!into) cannot_load(std::string(SdlLibraryName) + " has no " + name);
}

SdlFunctions load()
{
    // Never closed: SDL's threads and its handlers run until the process ends.
    void* library = dlopen(SdlLibraryName, RTLD_LAZY | RTLD_LOCAL);
    if (!library) cannot_load(dlerror());
    SdlFunctions f{};
    resolve(library, "SDL_CloseAudioDevice", f.CloseAudioDevice);
    resolve(library, "SDL_CreateRenderer", f.CreateRenderer);
    resolve(library, "SDL_CreateTexture", f.CreateTexture);
    resolve(library, "SDL_CreateWindow", f.CreateWindow);
    resolve(library, "SDL_DestroyRenderer", f.DestroyRenderer);
    resolve(library, "SDL_DestroyTexture", f.DestroyTexture);
    resolve(library, "SDL_DestroyWindow", f.DestroyWindow);
    resolve(library, "SDL_GL_GetProcAddress", f.GL_GetProcAddress);
    resolve(library, "SDL_GetCurrentVideoDriver", f.GetCurrentVideoDriver);
    resolve(library, "SDL_GetDisplayBounds", f.GetDisplayBounds);
    resolve(library, "SDL_GetDisplayUsableBounds", f.GetDisplayUsableBounds);
    resolve(library, "SDL_GetError", f.GetError);
    resolve(library, "SDL_GetHint", f.GetHint);
    resolve(library, "SDL_GetRendererInfo", f.GetRendererInfo);
    resolve(library, "SDL_GetRendererOutputSize", f.GetRendererOutputSize);
    resolve(library, "SDL_GetTicks", f.GetTicks);
    resolve(library, "SDL_GetWindowDisplayIndex", f.GetWindowDisplayIndex);
    resolve(library, "SDL_GetWindowDisplayMode", f.GetWindowDisplayMode);
    resolve(library, "SDL_GetWindowPosition", f.GetWindowPosition);
    resolve(library, "SDL_GetWindowSize", f.GetWindowSize);
    resolve(library, "SDL_InitSubSystem", f.InitSubSystem);
    resolve(library, "SDL_LockAudioDevice", f.LockAudioDevice);
    resolve(library, "SDL_OpenAudioDevice", f.OpenAudioDevice);
    resolve(library, "SDL_PauseAudioDevice", f.PauseAudioDevice);
    resolve(library, "SDL_PollEvent", f.PollEvent);
    resolve(library, "SDL_PushEvent", f.PushEvent);
    resolve(library, "SDL_QuitSubSystem", f.QuitSubSystem);
    resolve(library, "SDL_RegisterEvents", f.RegisterEvents);
    resolve(library, "SDL_RenderClear", f.RenderClear);
    resolve(library, "SDL_RenderCopy", f.RenderCopy);
    resolve(library, "SDL_RenderPresent", f.RenderPresent);
    resolve(library, "SDL_RenderSetViewport", f.RenderSetViewport);
    resolve(library, "SDL_SetHint", f.SetHint);
    resolve(library, "SDL_SetRenderDrawColor", f.SetRenderDrawColor);
    resolve(library, "SDL_SetWindowBordered", f.SetWindowBordered);
    resolve(library, "SDL_SetWindowPosition", f.SetWindowPosition);
    resolve(library, "SDL_SetWindowSize", f.SetWindowSize);
    resolve(library, "SDL_SetWindowTitle", f.SetWindowTitle);
    resolve(library, "SDL_ShowCursor", f.ShowCursor);
    resolve(library, "SDL_StartTextInput", f.StartTextInput);
    resolve(library, "SDL_UnlockAudioDevice", f.UnlockAudioDevice);
    resolve(library, "SDL_UpdateTexture", f.UpdateTexture);
    resolve(library, "SDL_WaitEvent", f.WaitEvent);
    resolve(library, "SDL_WaitEventTimeout", f.WaitEventTimeout);
    return f;
}

}  // namespace

const SdlFunctions& sdl()
{
    static const SdlFunctions functions = load();
    return functions;
}

}  // namespace host
