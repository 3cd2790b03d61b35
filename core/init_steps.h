// The steps of Init, for its own files.
#pragma once

#include <cstddef>
#include <cstdio>

// Longest device text INSoundCard / OUTSoundCard keeps.
constexpr size_t DeviceTextChars = 27;

struct DeviceTexts {
    char in[DeviceTextChars + 1] = {};
    char out[DeviceTextChars + 1] = {};
};

// Language=: the language of the messages (German without it or with an
// unknown word), read from the open file; German when ini is null.
void ReadLanguage(std::FILE* ini);
// Settings 1 to 25 of SONDAX.INI (up to OutputTransfer).
void ReadGeneralSettings(std::FILE*& ini);
// INSoundCard, OUTSoundCard, the converter ports and the DMA channel.
void ReadDeviceSettings(std::FILE*& ini, DeviceTexts& texts);
// Finds and sets up a SoundBlaster when either device text names one.
void SetUpSoundBlaster(std::FILE*& ini, const DeviceTexts& texts);
// Prints the device texts, maps them to device codes, closes the file and
// prints the report of the SoundBlaster found.
void SetDeviceCodes(std::FILE*& ini, const DeviceTexts& texts);

// Closes the settings file, prints message and a newline, ends the program.
[[noreturn]] void EndInit(std::FILE*& ini, const char* message, int code);
// The same for a mandatory key that is not in the file: "Angabe 'key=' ...".
[[noreturn]] void MissingKey(std::FILE*& ini, const char* key, int code);
// The same for a key whose value is out of its range: "Angabe 'key=' ... ungültig".
[[noreturn]] void InvalidSetting(std::FILE*& ini, const char* key, int code);
