#include "core/init.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/exit_codes.h"
#include "core/init_steps.h"
#include "core/settings.h"
#include "edit/undo.h"
#include "platform/page_fill.h"
#include "platform/pc.h"
#include "platform/translate.h"
#include "sound/dma_block.h"
#include "state/edit_state.h"
#include "state/fill.h"
#include "ui/panel.h"
#include "ui/vga_draw.h"

namespace {

// Start-up clears this many of the file dialog's directory entries.
constexpr int ClearedPaths = 10;

void ResetDialogState()
{
    std::strcpy(ES.FileName, "NoName");
    ES.maxPath = 0;
    std::strcpy(ES.Drive, "c:");
    for (int i = 0; i < ClearedPaths; ++i) ES.Paths[i][0] = '\0';
    for (auto& mark : ES.Auss) {
        mark[0] = 0;
        mark[1] = 10;
    }
}

[[noreturn]] void StopProgram(const char* message, int code)
{
    platform::console_printf("%s\n", message);
    platform::exit(code);
}

void CheckMouseAndVga(std::FILE*& ini)
{
    if (platform::pc().mouse_reset() == 0) {
        EndInit(ini, TR("Kein Maustreiber im System installiert, Programmabbruch !"), ExitNoMouse);
    }
    if (!VGA()) EndInit(ini, TR("Keine VGA-Karte im System, Programmabbruch !"), ExitNoVga);
}

void ResetView()
{
    ES.ZoomNr = 0;
    ES.Zoom[0][0] = 0;
    ES.Zoom[1][0] = ES.VOClength;
    ES.Auss0 = 10;
    ES.Auss1 = 100;
}

// Zero bytes still get a valid buffer, so that only a failure gives null.
uint8_t* Allocate(uint32_t bytes) { return static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1)); }

void AllocateBuffers(std::FILE*& ini)
{
    ES.BUFp = Allocate(ES.BUFlength);
    if (!ES.BUFp) EndInit(ini, TR("Nicht genug Speicher f\x81r den Clip-Buffer, Programmabbruch !"), ExitNoMemory);
    ES.VOCp = Allocate(ES.VOClength);
    if (!ES.VOCp) EndInit(ini, TR("Nicht genug Speicher f\x81r den Edit-Buffer, Programmabbruch !"), ExitNoMemory);
}

// Without a usable DMA block no DMA transfer may start: both directions
// fall back to processor transfers.
void SetUpDmaBlock()
{
    DMABlockinfo();
    if (ES.DMABlockValid || (!ES.InpDMA && !ES.OutDMA)) return;
    platform::console_puts(TR("DMA-Block nicht gefunden oder unbrauchbar, Daten werden per CPU \x81"
                              "bertragen.\n"));
    ES.InpDMA = 0;
    ES.OutDMA = 0;
}

void ClearEditBuffer()
{
    platform::console_puts(TR("L\x94sche Edit-Buffer...\n"));
    printwork();  // the erase's status text, here on the text screen
    // The erase rule's bytes, most of them mapped rather than written: a
    // buffer of gigabytes starts at once and takes memory as it fills.
    platform::page_fill(ES.VOCp, ErasedBytes(ES.VOClength), SilenceByte);
}

}  // namespace

void EndInit(std::FILE*& ini, const char* message, int code)
{
    if (ini) std::fclose(ini);
    ini = nullptr;
    StopProgram(message, code);
}

void MissingKey(std::FILE*& ini, const char* key, int code)
{
    if (ini) std::fclose(ini);
    ini = nullptr;
    platform::console_printf(TR("Angabe '%s=' in SONDAX.INI nicht gefunden, Programmabbruch !\n"), key);
    platform::exit(code);
}

void InvalidSetting(std::FILE*& ini, const char* key, int code)
{
    char message[96];
    std::snprintf(message, sizeof message, TR("Angabe '%s=' in SONDAX.INI ung\x81ltig, Programmabbruch !"), key);
    EndInit(ini, message, code);
}

void Init()
{
    ResetDialogState();
    // The file is opened before the checks so that their messages are in
    // its language already; a missing file is reported after them.
    std::FILE* ini = platform::pc().dos_open(SettingsFileName, "r");
    ReadLanguage(ini);
    CheckMouseAndVga(ini);
    if (!ini)
        StopProgram(TR("SONDAX.INI kann nicht ge\x94"
                       "ffnet werden, Programmabbruch !"),
                    ExitFileMissing);
    ReadGeneralSettings(ini);
    ResetView();
    AllocateBuffers(ini);
    DeviceTexts texts;
    ReadDeviceSettings(ini, texts);
    SetUpSoundBlaster(ini, texts);
    SetDeviceCodes(ini, texts);
    SetUpDmaBlock();
    ClearEditBuffer();
    StartUndo(ES.UndoSize);
    ES.FullOszi = 0;
    ES.DispCurrent = 1;
}
