/*
 * Finds keys in SONDAX.INI and reads the values after them from the same stream. search or FindKey
 * first leaves the stream just past a key. ReadWord, ReadDecimal or ReadHex then each take one
 * value and skip the white space after it, so several values on a line can be read in turn.
 */
#include "core/settings.h"

#include <cctype>
#include <cstring>

#include "platform/pc.h"

namespace {

void SkipSpace(std::FILE* stream)
{
    int c = std::fgetc(stream);
    while (c != EOF && std::isspace(c)) c = std::fgetc(stream);
    if (c != EOF) std::ungetc(c, stream);
}

// One fscanf conversion of a number of type T, then the white space after it.
template <typename T>
bool ReadNumber(std::FILE* stream, const char* format, int64_t& value)
{
    if (!stream) return false;
    T number = 0;
    if (std::fscanf(stream, format, &number) != 1) return false;
    value = static_cast<int64_t>(number);
    SkipSpace(stream);
    return true;
}

}  // namespace

int search(std::FILE*& stream, const char* key)
{
    if (stream) std::fclose(stream);
    stream = platform::pc().dos_open(SettingsFileName, "r");
    if (!stream) return 0;
    return FindKey(stream, key);
}

int FindKey(std::FILE* stream, const char* key)
{
    std::rewind(stream);
    const size_t n = std::strlen(key);
    while (!std::feof(stream)) {
        size_t i = 0;
        // The run ends at the first character that differs; it is consumed.
        for (int c = std::fgetc(stream); i < n && c == static_cast<unsigned char>(key[i]); c = std::fgetc(stream)) {
            ++i;
        }
        // Key "Pal" over "Pal=2": i reaches 3, the '=' is read and ends the loop, so the next read
        // starts at "2". Two matching characters would already be enough.
        if (i + 1 >= n) return 1;
    }
    return 0;
}

bool ReadWord(std::FILE* stream, char* buf, size_t size)
{
    if (!stream || size == 0) return false;
    SkipSpace(stream);
    int c = std::fgetc(stream);
    if (c == EOF) return false;
    size_t length = 0;
    for (; c != EOF && !std::isspace(c); c = std::fgetc(stream)) {
        // Size 4 and the word "SONDAX" give "SON"; the rest of the word is still read and dropped.
        if (length + 1 < size) buf[length++] = static_cast<char>(c);
    }
    buf[length] = '\0';
    if (c != EOF) std::ungetc(c, stream);
    SkipSpace(stream);
    return true;
}

bool ReadDecimal(std::FILE* stream, int64_t& value) { return ReadNumber<long long>(stream, "%lld", value); }

bool ReadHex(std::FILE* stream, int64_t& value) { return ReadNumber<unsigned long long>(stream, "%llx", value); }
