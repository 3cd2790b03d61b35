// Settings 1 to 25 of SONDAX.INI: flags, sample rate, buffer sizes, colour
// scheme, mixer values, drive, scope display and transfer modes; and the
// language of the messages.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/commands.h"
#include "core/exit_codes.h"
#include "core/init_steps.h"
#include "core/settings.h"
#include "platform/pc.h"
#include "platform/translate.h"
#include "sound/mixer_access.h"
#include "state/edit_state.h"

namespace {

constexpr size_t WordSize = 80;
using Word = char[WordSize];

// The word after key; false when the key is absent. The word is empty when
// the key stands at the end of the file.
bool LookUpWord(std::FILE*& ini, const char* key, Word& word)
{
    word[0] = '\0';
    if (!search(ini, key)) return false;
    ReadWord(ini, word, WordSize);
    return true;
}

bool Contains(const char* word, const char* text) { return std::strstr(word, text) != nullptr; }
bool IsPartOf(const char* word, const char* text) { return std::strstr(text, word) != nullptr; }

// 1 when key is there and its word contains "yes", else 0.
uint8_t YesFlag(std::FILE*& ini, const char* key)
{
    Word word;
    return LookUpWord(ini, key, word) && Contains(word, "yes") ? 1 : 0;
}

// A rate the settings may give: any above the keys' range (the keys bring it
// down), none of 0 Hz, which no time can be counted by.
constexpr int64_t LowestRate = 1, HighestRate = UINT32_MAX;
// Any number picks a colour scheme (2 and 3 their own, every other the first)
// as long as the 32-bit field holds it.
constexpr int64_t HighestScheme = UINT32_MAX;
constexpr int64_t HighestVolume = 15;  // a mixer channel's four bits

// A decimal value; the field keeps its value when the key is absent or no
// number follows it. A number outside low..high ends the start.
template <typename Field>
void LookUpDecimal(std::FILE*& ini, const char* key, int64_t low, int64_t high, Field& field)
{
    int64_t value = 0;
    if (!search(ini, key) || !ReadDecimal(ini, value)) return;
    if (value < low || value > high) InvalidSetting(ini, key, ExitBadSetting);
    field = static_cast<Field>(value);
}

void LookUpVolume(std::FILE*& ini, const char* key, uint32_t& field)
{
    LookUpDecimal(ini, key, 0, HighestVolume, field);
}

// A buffer size in bytes: a key that is missing, or found without a number
// from 1 to 4,294,967,295 after it, ends the start with `code`.
void BufferSizeSetting(std::FILE*& ini, const char* key, int code, uint32_t& field)
{
    constexpr int64_t LargestSize = UINT32_MAX;
    int64_t value = 0;
    if (!search(ini, key)) MissingKey(ini, key, code);
    if (!ReadDecimal(ini, value) || value < 1 || value > LargestSize) InvalidSetting(ini, key, code);
    field = static_cast<uint32_t>(value);
}

// UndoSize= in bytes; without it four times the edit buffer; 0 switches
// undo off.
void UndoSizeSetting(std::FILE*& ini)
{
    constexpr uint64_t DefaultEditBuffers = 4;
    constexpr int64_t LargestUndo = INT64_MAX;
    int64_t value = static_cast<int64_t>(DefaultEditBuffers * ES.VOClength);
    LookUpDecimal(ini, "UndoSize", 0, LargestUndo, value);
    ES.UndoSize = static_cast<uint64_t>(value);
}

void SetBit(uint32_t& value, uint32_t bit, bool set) { value = set ? value | bit : value & ~bit; }

void ReadMixerValues(std::FILE*& ini)
{
    LookUpVolume(ini, "VOC-Volume/right", ES.VOCVOLr);
    LookUpVolume(ini, "VOC-Volume/left", ES.VOCVOLl);
    LookUpVolume(ini, "LineInVolume/right", ES.LineVOLr);
    LookUpVolume(ini, "LineInVolume/left", ES.LineVOLl);
    LookUpVolume(ini, "Micro-Volume", ES.MicVOL);
    LookUpVolume(ini, "CD-Volume", ES.CDVOL);
    LookUpVolume(ini, "Master-Volume/right", ES.MasterVOLr);
    LookUpVolume(ini, "Master-Volume/left", ES.MasterVOLl);
}

void ReadMixerSwitches(std::FILE*& ini)
{
    Word word;
    if (LookUpWord(ini, "ADC-Channel", word)) {
        if (Contains(word, "Micro")) ES.ADC = AdcMicro;
        if (Contains(word, "CD")) ES.ADC = AdcCD;
        if (Contains(word, "Line-In")) ES.ADC = AdcLineIn;
    }
    if (LookUpWord(ini, "Rec-Filter", word)) SetBit(ES.ADC, AdcFilterOffBit, !IsPartOf(word, "on"));
    if (LookUpWord(ini, "Play-Filter", word)) SetBit(ES.ADC1, AdcFilterOffBit, !IsPartOf(word, "on"));
    if (LookUpWord(ini, "Rec-Freq", word)) SetBit(ES.ADC, AdcHighFilterBit, IsPartOf(word, "high"));
    ES.SETVOL = 0;
    if (LookUpWord(ini, "Set-Vol", word)) {
        platform::console_printf("Set-Vol=%s\n", word);
        ES.SETVOL = Contains(word, "auto") ? 1 : 0;
    }
}

// A word that switches a flag off or on; the flag keeps its value otherwise.
void LookUpSwitch(std::FILE*& ini, const char* key, const char* off, const char* on, uint8_t& flag)
{
    Word word;
    if (!LookUpWord(ini, key, word)) return;
    if (Contains(word, off)) {
        flag = 0;
    } else if (Contains(word, on)) {
        flag = 1;
    }
}

void ReadDrive(std::FILE*& ini)
{
    if (!search(ini, "Drive")) MissingKey(ini, "Drive", ExitBadSetting);
    if (!ReadWord(ini, ES.Drive, sizeof ES.Drive)) InvalidSetting(ini, "Drive", ExitBadSetting);
}

// The words Language= takes and the gettext names of their catalogs
// (po/<name>.po); German, the texts of the code, needs none.
constexpr struct {
    const char* word;
    const char* catalog;
} Languages[] = {
    {"English", "en"},
};

}  // namespace

void ReadLanguage(std::FILE* ini)
{
    Word word;
    const char* catalog = "";
    if (ini && FindKey(ini, "Language") && ReadWord(ini, word, WordSize)) {
        for (const auto& language : Languages) {
            if (Contains(word, language.word)) catalog = language.catalog;
        }
    }
    platform::set_language(catalog);
}

void ReadGeneralSettings(std::FILE*& ini)
{
    ES.Repeat = YesFlag(ini, "Repeat");
    ES.Ton = YesFlag(ini, "SoundOutput");
    LookUpDecimal(ini, "SampleRate", LowestRate, HighestRate, ES.PlaySpeed);
    ES.Sek = YesFlag(ini, "TimeDisplay");
    ES.Stereo = YesFlag(ini, "Stereo_sound");
    BufferSizeSetting(ini, "EditSize", ExitEditSizeMissing, ES.VOClength);
    BufferSizeSetting(ini, "BufferSize", ExitBadSetting, ES.BUFlength);
    UndoSizeSetting(ini);
    LookUpDecimal(ini, "Palette", 0, HighestScheme, ES.Pal);
    ReadMixerValues(ini);
    ReadMixerSwitches(ini);
    ReadDrive(ini);
    LookUpSwitch(ini, "Scope", "aus", "ein", ES.DispScope);
    LookUpSwitch(ini, "InputTransfer", "CPU", "DMA", ES.InpDMA);
    LookUpSwitch(ini, "OutputTransfer", "CPU", "DMA", ES.OutDMA);
}
