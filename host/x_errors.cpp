/*
 * Finds XSetErrorHandler in the X library at run time, so there is no link to it, and installs a
 * filter that keeps the replaced handler for every other error.
 */
#include "host/x_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

#include <cstdlib>

namespace host {
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

ErrorHandler previous_handler = nullptr;

int on_x_error(Display* display, XErrorEvent* error)
{
    // Returning here, rather than calling the earlier handler, is what lets the process go on.
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previous_handler ? previous_handler(display, error) : 0;
}

}  // namespace

void outlive_stale_window_errors()
{
    static bool installed = false;
    if (installed || !std::getenv("DISPLAY")) return;
    // SDL takes the library already loaded; the handle stays for the run.
    void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY);
    if (!xlib) return;
    auto set_handler = reinterpret_cast<SetErrorHandler>(::dlsym(xlib, "XSetErrorHandler"));
    if (!set_handler) return;
    previous_handler = set_handler(on_x_error);
    installed = true;
}

}  // namespace host
