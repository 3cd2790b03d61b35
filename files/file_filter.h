// The file browser's type filter: which sound files it lists. The choice is
// kept in the edit state as its code (1, 2, 4, 8 or 16) for the whole run.
#pragma once

#include <cstdint>

enum class FileFilter : uint8_t { Voc = 1, Wav = 2, Snd = 4, V8 = 8, All = 16 };

struct FilterOption {
    FileFilter filter;
    const char* mask;        // DOS search pattern
    uint8_t row;             // text row of its option in the dialog
    uint8_t highlightCells;  // width of its highlight from column 8
};

constexpr FilterOption FilterOptions[] = {
    {FileFilter::Voc, "*.VOC", 1, 7}, {FileFilter::Wav, "*.WAV", 2, 7}, {FileFilter::Snd, "*.SND", 3, 7},
    {FileFilter::V8, "*.V8", 4, 6},   {FileFilter::All, "*.*", 5, 5},
};

// The option of a filter code; an unknown code counts as *.VOC.
inline const FilterOption& OptionOf(uint8_t code)
{
    for (const FilterOption& option : FilterOptions)
        if (static_cast<uint8_t>(option.filter) == code) return option;
    return FilterOptions[0];
}
