/*
 * Walks the chunks of a RIFF WAVE file to find its "fmt " and "data" chunks. ReadWavFormat seeks
 * from chunk to chunk. It decodes the first "fmt " chunk through DecodeFormat and CodingOf, notes
 * where the first "data" chunk starts and how many of its bytes the file holds, and stops once
 * both are found. It accepts only integer PCM of 1 to 32 bits and 32-bit float, in one or two
 * channels, also under the extensible tag.
 */
#include "files/wav_format.h"

#include <algorithm>
#include <cstring>

#include "files/little_endian.h"

namespace {

// Format tags of the "fmt " chunk.
constexpr uint16_t TagPcm = 0x0001;
constexpr uint16_t TagFloat = 0x0003;
constexpr uint16_t TagExtensible = 0xFFFE;

constexpr uint32_t RiffHeaderBytes = 12;   // "RIFF", size, "WAVE"
constexpr uint32_t ChunkHeaderBytes = 8;   // id, size
constexpr uint32_t PlainFormatBytes = 16;  // tag .. bits per sample
constexpr uint32_t ExtensibleFormatBytes = 40;
// The tag sits in the first two bytes at this offset; the 14 bytes after it must match
// SubFormatTail.
constexpr uint32_t SubFormatOffset = 24;  // the GUID whose first two bytes are the tag
// The rest of the sub-format GUID, the same for every tag.
constexpr uint8_t SubFormatTail[14]
    = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

bool CodingOf(uint16_t tag, uint16_t bits, SampleCoding& coding)
{
    if (tag == TagFloat) {
        coding = SampleCoding::Float32;
        // The coding is set even when the bits are not 32; the caller then sees false and does not
        // use it.
        return bits == 32;
    }
    if (tag != TagPcm) return false;
    // Integer samples sit left-justified in whole bytes.
    static constexpr SampleCoding by_bytes[]
        = {SampleCoding::Unsigned8, SampleCoding::Signed16, SampleCoding::Signed24, SampleCoding::Signed32};
    // Widths of 0 or above 32 bits fit no entry of by_bytes.
    if (bits == 0 || bits > 32) return false;
    // Each width rounds up to whole bytes: 12 bits give (12 - 1) / 8 = 1, Signed16; 24 bits give
    // 2, Signed24; 8 bits give 0, Unsigned8.
    coding = by_bytes[(bits - 1) / 8];
    return true;
}

// Decodes a "fmt " chunk of size bytes held in chunk.
bool DecodeFormat(const uint8_t* chunk, uint32_t size, WavFormat& format)
{
    if (size < PlainFormatBytes) return false;
    uint16_t tag = static_cast<uint16_t>(LittleEndian(chunk, 2));
    if (tag == TagExtensible) {
        if (size < ExtensibleFormatBytes) return false;
        const uint8_t* guid = chunk + SubFormatOffset;
        if (std::memcmp(guid + 2, SubFormatTail, sizeof SubFormatTail) != 0) return false;
        // The real tag replaces the extensible one, so an extensible float file goes through the
        // float branch of CodingOf.
        tag = static_cast<uint16_t>(LittleEndian(guid, 2));
    }
    format.channels = LittleEndian(chunk + 2, 2);
    format.rate = LittleEndian(chunk + 4, 4);
    const uint16_t bits = static_cast<uint16_t>(LittleEndian(chunk + 14, 2));
    return CodingOf(tag, bits, format.coding) && format.channels >= 1 && format.channels <= 2;
}

bool IsId(const uint8_t* at, const char* id) { return std::memcmp(at, id, 4) == 0; }

}  // namespace

bool ReadWavFormat(std::FILE* file, uint64_t file_size, WavFormat& format)
{
    uint8_t riff[RiffHeaderBytes];
    if (std::fread(riff, 1, sizeof riff, file) != sizeof riff) return false;
    if (!IsId(riff, "RIFF") || !IsId(riff + 8, "WAVE")) return false;
    bool have_format = false, have_data = false;
    uint64_t at = RiffHeaderBytes;
    // The walk ends once both chunks are found or when the next 8-byte chunk header would run past
    // the file's end.
    while (!(have_format && have_data) && at + ChunkHeaderBytes <= file_size) {
        uint8_t header[ChunkHeaderBytes];
        std::fseek(file, static_cast<long>(at), SEEK_SET);
        if (std::fread(header, 1, sizeof header, file) != sizeof header) return false;
        const uint32_t size = LittleEndian(header + 4, 4);
        const uint64_t body = at + ChunkHeaderBytes;
        if (IsId(header, "fmt ") && !have_format) {
            uint8_t chunk[ExtensibleFormatBytes] = {};
            // At most 40 bytes are read; any longer "fmt " chunk has its rest skipped by the step
            // to the next chunk.
            const uint32_t keep = std::min<uint32_t>(size, sizeof chunk);
            if (std::fread(chunk, 1, keep, file) != keep || !DecodeFormat(chunk, size, format)) return false;
            have_format = true;
        } else if (IsId(header, "data") && !have_data) {
            format.data_offset = body;
            // A data size larger than what is left in the file is cut to the bytes present, so a
            // cut file loads what it holds.
            format.data_bytes = std::min<uint64_t>(size, file_size - body);
            have_data = true;
        }
        // An odd size such as 3 moves on by 4 bytes.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return have_format && have_data;
}
