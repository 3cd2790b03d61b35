/*
 * Keeps the installed PC that pc() forwards to, aborts when none is set, and formats console text
 * for it.
 */
#include "platform/pc.h"

#include <cstdlib>
#include <vector>

namespace platform {

namespace detail {

Pc* installed = nullptr;

void no_pc_installed()
{
    std::fputs("sondax: no PC installed\n", stderr);
    std::abort();
}

}  // namespace detail

void install(Pc* pc) { detail::installed = pc; }

int console_printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char small[256];
    va_list again;
    // vsnprintf uses up args, so a second formatting pass needs its own copy.
    va_copy(again, args);
    int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return length;
    }
    // length leaves out the terminator; a 300-character text returns 300 and is formatted again at
    // full size.
    if (static_cast<size_t>(length) < sizeof small) {
        pc().console_write(small, static_cast<size_t>(length));
    } else {
        std::vector<char> large(static_cast<size_t>(length) + 1);
        std::vsnprintf(large.data(), large.size(), format, again);
        pc().console_write(large.data(), static_cast<size_t>(length));
    }
    va_end(again);
    return length;
}

}  // namespace platform
