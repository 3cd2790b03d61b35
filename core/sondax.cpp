/*
 * Prints the banner to the console while still in text mode, then initialises, opens the graphics
 * screen and hands over to the main loop, which does not come back.
 */
#include "core/sondax.h"

#include "core/init.h"
#include "core/main_loop.h"
#include "core/startup.h"
#include "platform/pc.h"

namespace {

void PrintBanner()
{
    platform::console_puts("\n"
                           "SONDAX V2.0      (c) the SONDAX authors\n"
                           "===========      Release 2.0 for the emulated PC\n"
                           "\n"
                           "32-bit Sample-Processing Software for PCs\n"
                           "... switched to protected Mode.\n"
                           "\n");
}

}  // namespace

void SondaxMain()
{
    PrintBanner();
    Init();
    StartScreen();
    MainLoop();
}
