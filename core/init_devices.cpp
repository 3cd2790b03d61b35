// Settings 26 to 30 of SONDAX.INI, the SoundBlaster set-up and the report of
// the configured sound devices.
#include <cstring>

#include "core/exit_codes.h"
#include "core/init_steps.h"
#include "core/settings.h"
#include "platform/pc.h"
#include "platform/translate.h"
#include "sound/dma_block.h"
#include "sound/dsp_access.h"
#include "sound/mixer_access.h"
#include "state/device_codes.h"
#include "state/edit_state.h"

namespace {

bool Contains(const char* text, const char* part) { return std::strstr(text, part) != nullptr; }

// A missing key ends the start. ReadWord gets the array's full size, DeviceTextChars characters
// plus the terminator.
void ReadDeviceText(std::FILE*& ini, const char* key, char* text)
{
    if (!search(ini, key)) MissingKey(ini, key, ExitBadSetting);
    ReadWord(ini, text, DeviceTextChars + 1);
}

// A converter port (hexadecimal, up to FFFFh): optional, or mandatory when
// the device text names the converter.
void ReadConverterPort(std::FILE*& ini, const char* key, bool needed, uint32_t& port)
{
    constexpr int64_t HighestPort = 0xFFFF;
    int64_t value = 0;
    // A key found with no hex number after it leaves the port at its earlier value. For example,
    // INPortAdress=300 gives port 0x300, while 10000 exceeds FFFFh and ends the start.
    if (search(ini, key) && ReadHex(ini, value)) {
        if (value < 0 || value > HighestPort) InvalidSetting(ini, key, ExitBadSetting);
        port = static_cast<uint32_t>(value);
    }
    // The key is searched again, so a mandatory port whose key is present but has no number passes
    // this check.
    if (needed && !search(ini, key)) MissingKey(ini, key, ExitBadSetting);
}

// The channel must be 0, 1 or 3, whatever devices are configured.
void ReadDmaChannel(std::FILE*& ini)
{
    // The channel starts from its current value, so without the key that value is still checked.
    // The range test comes before the narrowing cast, so 257 is rejected rather than truncated to
    // 1 and accepted.
    int64_t channel = ES.SB_DMAChannel;
    if (search(ini, "SB-DMAChannel")) ReadDecimal(ini, channel);
    if (channel < 0 || channel > 255 || !SetDmaChannel(static_cast<uint8_t>(channel))) {
        platform::console_printf(TR("Der SoundBlaster-pro DMA-Kanal kann nicht %lld sein !!\n"),
                                 static_cast<long long>(channel));
        EndInit(ini, TR("Bitte korrigieren Sie den Wert 'SB-DMAChannel=' in der Datei SONDAX.INI !!\n"),
                ExitSoundBlaster);
    }
    ES.SB_DMAChannel = static_cast<uint8_t>(channel);
}

// Substring tests in this order, a later match overriding an earlier one.
uint8_t DeviceCode(const char* text, const char* converter)
{
    // The last matching word decides. A text containing "none" is always DeviceNone, whatever else
    // it names. A text with none of these words stays DeviceUnset, which SetDeviceCodes rejects.
    uint8_t code = DeviceUnset;
    if (Contains(text, converter)) code = DevicePort;
    if (Contains(text, "SoundBlaster_V1")) code = DeviceSB1;
    if (Contains(text, "SoundBlasterPro")) code = DeviceSBPro;
    if (Contains(text, "SoundBlaster_V2")) code = DeviceSB2;
    if (Contains(text, "none")) code = DeviceNone;
    return code;
}

bool EitherDeviceIs(uint8_t code) { return ES.INsound == code || ES.OUTsound == code; }

void ReportSoundBlaster()
{
    // Only the Pro reports its channel, port and stereo state. The version is read from the card
    // for V1 and Pro but not V2; the high byte prints before the dot, so 0x0302 shows as 3.2.
    if (EitherDeviceIs(DeviceSBPro)) {
        platform::console_printf("SoundBlaster Pro - DMAChannel= %d, I/O-Port= %xhex\n", ES.SB_DMAChannel, ES.SB_Port);
        platform::console_puts(ES.Stereo == 1 ? TR("Stereo ist eingeschaltet.\n") : TR("Stereo ist ausgeschaltet.\n"));
    }
    if (EitherDeviceIs(DeviceSB1) || EitherDeviceIs(DeviceSBPro)) {
        ES.SB_Version = SB_getVersion();
        platform::console_printf(TR("SoundBlaster Version %u.%u installiert.\n"), ES.SB_Version >> 8,
                                 ES.SB_Version & 0xFF);
    }
}

}  // namespace

// The texts are read first because whether a converter port is mandatory depends on whether its
// text names "A/D" or "D/A".
void ReadDeviceSettings(std::FILE*& ini, DeviceTexts& texts)
{
    ReadDeviceText(ini, "INSoundCard", texts.in);
    ReadDeviceText(ini, "OUTSoundCard", texts.out);
    ReadConverterPort(ini, "INPortAdress", Contains(texts.in, "A/D"), ES.ADPort);
    ReadDmaChannel(ini);
    ReadConverterPort(ini, "OUTPortAdress", Contains(texts.out, "D/A"), ES.DAPort);
}

void SetUpSoundBlaster(std::FILE*& ini, const DeviceTexts& texts)
{
    // The bare substring "SoundBlaster" matches every SoundBlaster variant on either side. Only a
    // result of 1 from SB_search counts as found; SETVOL, 0 or 1 from Set-Vol, is then handed to
    // SetVOL.
    if (!Contains(texts.in, "SoundBlaster") && !Contains(texts.out, "SoundBlaster")) return;
    if (SB_search() != 1) {
        EndInit(ini, TR("SoundBlaster-Karte nicht vorhanden oder defekt, Programmabbruch !!"), ExitSoundBlaster);
    }
    SetVOL(static_cast<uint8_t>(ES.SETVOL));
}

void SetDeviceCodes(std::FILE*& ini, const DeviceTexts& texts)
{
    platform::console_printf("%s,%s\n", texts.in, texts.out);
    ES.INsound = DeviceCode(texts.in, "A/D");
    ES.OUTsound = DeviceCode(texts.out, "D/A");
    // The file is closed before the code checks. EndInit then gets a null ini and skips closing it
    // again.
    if (ini) std::fclose(ini);
    ini = nullptr;
    if (ES.INsound == DeviceUnset) {
        EndInit(ini, TR("Falsche Angabe bei 'INSoundCard' in SONDAX.INI, Programmabbruch !"), ExitBadSetting);
    }
    if (ES.OUTsound == DeviceUnset) {
        EndInit(ini, TR("Falsche Angabe bei 'OUTSoundCard' in SONDAX.INI, Programmabbruch !"), ExitBadSetting);
    }
    // The report runs last because it reads INsound and OUTsound, which are set just above.
    ReportSoundBlaster();
}
