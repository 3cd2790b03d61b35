#include "core/sondax.h"

#include "core/exit_codes.h"
#include "core/init.h"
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

// The graphics screen and the main loop follow here; until they exist the
// program ends after a successful initialisation.
[[noreturn]] void StartEditing() { platform::exit(ExitNormal); }

}  // namespace

void SondaxMain()
{
    PrintBanner();
    Init();
    StartEditing();
}
