// Drops one file on an X window as a file manager does, by the XDND
// protocol (version 5): enter, position, drop, then the file's URI handed
// over as the selection the target asks for. The window tests use it, as
// xdotool cannot drop.
//
//   xdnd_drop WINDOW-ID FILE      exit 0 once the target has finished
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <time.h>

namespace {

// The version is sent in the top byte of XdndEnter's first data word.
constexpr long XdndVersion = 5;
// This is a single deadline for the whole exchange, from enter to finished.
constexpr auto Patience = std::chrono::seconds(10);

struct Atoms {
    Atom aware, enter, position, status, drop, finished, selection, action_copy, uri_list;

    // Each name is interned with only_if_exists False, so the server creates any atom that does
    // not exist yet.
    explicit Atoms(Display* display)
        : aware(XInternAtom(display, "XdndAware", False)),
          enter(XInternAtom(display, "XdndEnter", False)),
          position(XInternAtom(display, "XdndPosition", False)),
          status(XInternAtom(display, "XdndStatus", False)),
          drop(XInternAtom(display, "XdndDrop", False)),
          finished(XInternAtom(display, "XdndFinished", False)),
          selection(XInternAtom(display, "XdndSelection", False)),
          action_copy(XInternAtom(display, "XdndActionCopy", False)),
          uri_list(XInternAtom(display, "text/uri-list", False))
    {
    }
};

// file:// URI of an absolute path, every byte but the unreserved ones and '/' escaped.
std::string file_uri(const std::string& path)
{
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            // Four bytes hold '%', two hex digits and the terminating zero.
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    // The text/uri-list format ends each entry with CR LF.
    return uri + "\r\n";
}

// This builds a 32-bit client message: l[0] is always the source window, and l1 to l4 depend on
// the message type. The flush makes the message leave at once, since the loop in main only reads
// and sleeps afterwards.
void send(Display* display, Window target, Atom type, Window source, long l1, long l2, long l3, long l4)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(source);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

// Hands the URI list to the target that asks for the selection.
void answer(Display* display, const XSelectionRequestEvent& request, const Atoms& atoms, const std::string& uris)
{
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    // The property stays None for any other target, which tells the requestor there is no data in
    // that form.
    reply.xselection.property = None;
    if (request.target == atoms.uri_list) {
        XChangeProperty(display, request.requestor, request.property, atoms.uri_list, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uris.data()), static_cast<int>(uris.size()));
        reply.xselection.property = request.property;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

// It returns 1, so callers can write return fail(...).
int fail(const char* reason)
{
    std::fprintf(stderr, "xdnd_drop: %s\n", reason);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) return fail("usage: xdnd_drop WINDOW-ID FILE");
    Display* display = XOpenDisplay(nullptr);
    if (!display) return fail("no display");
    // With base 0, strtoul accepts the window id in hex (0x...), in octal or in decimal.
    const Window target = std::strtoul(argv[1], nullptr, 0);
    const std::string uris = file_uri(std::filesystem::absolute(argv[2]).string());
    const Atoms atoms(display);

    // This tiny unmapped window exists only to own XdndSelection and to be named as the source in
    // every message.
    const Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, atoms.selection, source, CurrentTime);
    // Bit 0 of the first word is left clear, so the types in the next words are the full list,
    // here text/uri-list alone.
    send(display, target, atoms.enter, source, XdndVersion << 24, static_cast<long>(atoms.uri_list), 0, 0);
    // The position is packed as (x << 16) | y, so this is (10, 10), asking for the copy action.
    send(display, target, atoms.position, source, 0, (10 << 16) | 10, CurrentTime,
         static_cast<long>(atoms.action_copy));

    const auto give_up = std::chrono::steady_clock::now() + Patience;
    bool dropped = false;
    // The loop polls with 10 ms sleeps instead of blocking in XNextEvent, so the deadline is
    // checked even when no event arrives.
    while (std::chrono::steady_clock::now() < give_up) {
        if (!XPending(display)) {
            struct timespec rest {
                0, 10'000'000
            };
            nanosleep(&rest, nullptr);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionRequest) {
            answer(display, event.xselectionrequest, atoms, uris);
        } else if (event.type == ClientMessage && event.xclient.message_type == atoms.status && !dropped) {
            if (!(event.xclient.data.l[1] & 1)) return fail("the window does not accept the file");
            send(display, target, atoms.drop, source, 0, CurrentTime, 0, 0);
            dropped = true;
        } else if (event.type == ClientMessage && event.xclient.message_type == atoms.finished) {
            XCloseDisplay(display);
            return 0;
        }
    }
    // The message tells whether the exchange stalled before the drop or after it.
    return fail(dropped ? "no XdndFinished from the window" : "no XdndStatus from the window");
}
