#include "files/new_name.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Characters DOS does not take in a file name: blanks, control characters,
// wildcards, separators, and the bytes above 7Fh, which make no portable
// name for the folder a drive stands for.
bool Refused(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return code <= ' ' || code > 0x7E || std::strchr("\"*+,/:;<=>?[\\]|", c) != nullptr;
}

}  // namespace

bool CleanNewName(const char* typed, std::string& name)
{
    std::string text(typed, strnlen(typed, NewNameChars));
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    const size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || text.find('.', dot + 1) != std::string::npos) return false;
    if (std::any_of(text.begin(), text.end(), Refused)) return false;
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    name = text;
    return true;
}
