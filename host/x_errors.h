// An X error the window host can outlive.
//
// Xlib ends the process on any X error unless a handler says otherwise. SDL
// wakes its event wait from another thread with an event sent on a second
// connection to the server; when the window goes away (full screen, the
// end of the run) before the server has taken that event, the server
// answers BadWindow, and the editor would end with exit code 1 in the
// middle of its work. This handler lets exactly that error pass and leaves
// every other one to the handler before it.
#pragma once

namespace host {

// Installs the handler once, where there is an X display, before SDL's
// video starts: SDL chains to the handler it finds, and puts it back before
// it closes its connections, when such an error comes in.
void outlive_stale_window_errors();

}  // namespace host
