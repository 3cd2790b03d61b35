// The program: banner, initialisation, graphics start and main loop.
#pragma once

// Runs the editor on the installed PC. It ends only through platform::exit.
[[noreturn]] void SondaxMain();
