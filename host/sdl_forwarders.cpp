// The SDL functions the hosts call, each passing its call on to the library
// loaded at the first of them (host/sdl_library.h). The executable is not
// linked against SDL: these definitions are the ones its calls reach.
#include <SDL.h>

#include "host/sdl_library.h"

using host::sdl;

#define SDL_FORWARDER(result, name, parameters, arguments)                                                             \
    result SDL_##name parameters { return sdl().name arguments; }
SDL_FUNCTIONS(SDL_FORWARDER)
#undef SDL_FORWARDER
