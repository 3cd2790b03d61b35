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
#define SDL_RESOLVE(result, name, parameters, arguments) resolve(library, "SDL_" #name, f.name);
    SDL_FUNCTIONS(SDL_RESOLVE)
#undef SDL_RESOLVE
    return f;
}

}  // namespace

const SdlFunctions& sdl()
{
    static const SdlFunctions functions = load();
    return functions;
}

}  // namespace host
