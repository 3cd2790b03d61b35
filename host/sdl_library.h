// The SDL2 library, loaded the first time the window host calls into it:
// the headless host never maps SDL and the many libraries beneath it
// (display, sound server, codecs), which would otherwise take most of a
// scripted run's start-up. sdl_forwarders.cpp defines each SDL function the
// hosts call as a forwarder to this table, so the calls read as plain SDL.
#pragma once

#include <SDL.h>

namespace host {

// The SDL functions the hosts use, as found in the loaded library.
struct SdlFunctions {
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&SDL_CreateRenderer) CreateRenderer;
    decltype(&SDL_CreateTexture) CreateTexture;
    decltype(&SDL_CreateWindow) CreateWindow;
    decltype(&SDL_DestroyRenderer) DestroyRenderer;
    decltype(&SDL_DestroyTexture) DestroyTexture;
    decltype(&SDL_DestroyWindow) DestroyWindow;
    decltype(&SDL_GL_GetProcAddress) GL_GetProcAddress;
    decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver;
    decltype(&SDL_GetDisplayBounds) GetDisplayBounds;
    decltype(&SDL_GetDisplayUsableBounds) GetDisplayUsableBounds;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_GetHint) GetHint;
    decltype(&SDL_GetRendererInfo) GetRendererInfo;
    decltype(&SDL_GetRendererOutputSize) GetRendererOutputSize;
    decltype(&SDL_GetTicks) GetTicks;
    decltype(&SDL_GetWindowDisplayIndex) GetWindowDisplayIndex;
    decltype(&SDL_GetWindowDisplayMode) GetWindowDisplayMode;
    decltype(&SDL_GetWindowPosition) GetWindowPosition;
    decltype(&SDL_GetWindowSize) GetWindowSize;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_LockAudioDevice) LockAudioDevice;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_PollEvent) PollEvent;
    decltype(&SDL_PushEvent) PushEvent;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_RegisterEvents) RegisterEvents;
    decltype(&SDL_RenderClear) RenderClear;
    decltype(&SDL_RenderCopy) RenderCopy;
    decltype(&SDL_RenderPresent) RenderPresent;
    decltype(&SDL_RenderSetViewport) RenderSetViewport;
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_SetRenderDrawColor) SetRenderDrawColor;
    decltype(&SDL_SetWindowBordered) SetWindowBordered;
    decltype(&SDL_SetWindowPosition) SetWindowPosition;
    decltype(&SDL_SetWindowSize) SetWindowSize;
    decltype(&SDL_SetWindowTitle) SetWindowTitle;
    decltype(&SDL_ShowCursor) ShowCursor;
    decltype(&SDL_StartTextInput) StartTextInput;
    decltype(&SDL_UnlockAudioDevice) UnlockAudioDevice;
    decltype(&SDL_UpdateTexture) UpdateTexture;
    decltype(&SDL_WaitEvent) WaitEvent;
    decltype(&SDL_WaitEventTimeout) WaitEventTimeout;
};

// The table, loading the library on the first call. Throws HostFailure
// (ExitMachineFailure) when the library or one of its functions cannot be
// found; a later call tries again.
const SdlFunctions& sdl();

}  // namespace host
