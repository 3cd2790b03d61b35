/*
 * Reads 8- and 16-bit PCM WAV files into unsigned 8-bit samples, and writes 16-bit PCM WAV files
 * from float samples. read_wav loads the whole file and walks its chunks, keeping the last fmt
 * chunk seen. It converts the first data chunk and returns it; a data chunk seen before any fmt
 * chunk fails the PCM check. WavWriter writes a header with size 0 at once. It appends frames and
 * rewrites the header through put_header after every two seconds of sound, and once more on close.
 */
#include "host/audio_wav.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace host {

namespace {

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatExtensible = 0xFFFE;  // PCM when its sub-format says so
constexpr size_t RiffHeaderBytes = 12;         // "RIFF", size, "WAVE"
constexpr size_t ChunkHeaderBytes = 8;         // id, size
constexpr size_t FmtMinBytes = 16;
constexpr size_t HeaderBytes = 44;  // RIFF header, 16-byte fmt chunk, data chunk header
// The largest data size whose RIFF size field, 36 plus the data, still fits 32 bits: 4294967259
// bytes.
constexpr uint64_t MaxDataBytes = 0xFFFFFFFFu - (HeaderBytes - 8);

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Little-endian: the low 16 bits come first.
uint32_t le32(const uint8_t* p) { return le16(p) | uint32_t{le16(p + 2)} << 16; }

void put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, static_cast<uint16_t>(v));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// A default tag of 0 fails the PCM check.
struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int rate_hz = 0;
    int bits = 0;
};

// Offsets follow the fmt chunk: channels at 2, rate at 4, bits per sample at 14, after the byte
// rate and block align.
Format read_format(const uint8_t* chunk, uint32_t size)
{
    Format f;
    f.tag = le16(chunk);
    f.channels = le16(chunk + 2);
    f.rate_hz = static_cast<int>(le32(chunk + 4));
    f.bits = le16(chunk + 14);
    // In the extensible form the sub-format GUID starts at 24, and its first word repeats the
    // plain format tag.
    if (f.tag == FormatExtensible && size >= 26) f.tag = le16(chunk + 24);  // sub-format's first word
    return f;
}

// 8-bit WAV data is already unsigned. 16-bit data is signed, so it is shifted up by 32768 and its
// top byte kept: -32768 gives 0, 0 gives 128, 32767 gives 255.
std::vector<uint8_t> to_unsigned_8bit(const uint8_t* data, size_t bytes, int bits)
{
    if (bits == 8) return {data, data + bytes};
    std::vector<uint8_t> out(bytes / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint8_t>((static_cast<int16_t>(le16(data + 2 * i)) + 32768) >> 8);
    return out;
}

std::vector<uint8_t> header(int rate_hz, int channels, uint32_t data_bytes)
{
    uint16_t block = static_cast<uint16_t>(channels * WavWriter::BitsPerSample / 8);
    std::vector<uint8_t> h;
    for (char c : std::string("RIFF")) h.push_back(static_cast<uint8_t>(c));
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data.
    put32(h, static_cast<uint32_t>(HeaderBytes - 8 + data_bytes));
    for (char c : std::string("WAVEfmt ")) h.push_back(static_cast<uint8_t>(c));
    put32(h, FmtMinBytes);
    put16(h, FormatPcm);
    put16(h, static_cast<uint16_t>(channels));
    put32(h, static_cast<uint32_t>(rate_hz));
    // Byte rate: 44100 Hz stereo gives 44100 × 4 = 176400.
    put32(h, static_cast<uint32_t>(rate_hz) * block);
    put16(h, block);
    put16(h, WavWriter::BitsPerSample);
    for (char c : std::string("data")) h.push_back(static_cast<uint8_t>(c));
    put32(h, data_bytes);
    return h;
}

}  // namespace

// Walks the chunks after "RIFF....WAVE"; a data chunk that claims more than
// the file holds is taken as far as it goes (files cut short are common).
WavSound read_wav(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < RiffHeaderBytes || std::memcmp(bytes.data(), "RIFF", 4)
        || std::memcmp(bytes.data() + 8, "WAVE", 4))
        throw std::runtime_error(path + " is not a WAV file");
    Format format;
    // Stops once fewer than 8 bytes are left for a chunk header.
    for (size_t at = RiffHeaderBytes; at + ChunkHeaderBytes <= bytes.size();) {
        const uint8_t* chunk = bytes.data() + at + ChunkHeaderBytes;
        // A size larger than the rest of the file is cut to what remains.
        size_t size = std::min<size_t>(le32(bytes.data() + at + 4), bytes.size() - at - ChunkHeaderBytes);
        if (!std::memcmp(bytes.data() + at, "fmt ", 4) && size >= FmtMinBytes)
            format = read_format(chunk, static_cast<uint32_t>(size));
        if (!std::memcmp(bytes.data() + at, "data", 4)) {
            bool pcm = format.tag == FormatPcm && (format.bits == 8 || format.bits == 16)
                && (format.channels == 1 || format.channels == 2) && format.rate_hz > 0;
            if (!pcm) throw std::runtime_error(path + ": only 8- or 16-bit PCM WAV files, mono or stereo, can be read");
            // The data is rounded down to whole frames: 10 bytes of 16-bit stereo, with 4-byte
            // frames, keep 8.
            size_t frame_bytes = static_cast<size_t>(format.channels * format.bits / 8);
            return {format.rate_hz, format.channels,
                    to_unsigned_8bit(chunk, size / frame_bytes * frame_bytes, format.bits)};
        }
        // Chunks are padded to an even length, so an odd size skips one more byte.
        at += ChunkHeaderBytes + size + (size & 1);
    }
    throw std::runtime_error(path + " has no sound data");
}

WavWriter::WavWriter(const std::string& path, int rate_hz, int channels)
    : file_(std::fopen(path.c_str(), "wb")),
      rate_hz_(rate_hz),
      channels_(channels)
{
    if (!file_) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    // A header with size 0 comes first, so the data starts at byte 44; put_header fills in the
    // sizes later.
    std::vector<uint8_t> h = header(rate_hz_, channels_, 0);
    ok_ = std::fwrite(h.data(), 1, h.size(), file_) == h.size();
}

// The destructor closes the file and discards close's result.
WavWriter::~WavWriter() { close(); }

void WavWriter::write(const float* samples, size_t count)
{
    // Nothing is written after close, and a call that would pass MaxDataBytes is dropped whole.
    if (!file_ || data_bytes_ + count * 2 > MaxDataBytes) return;
    std::vector<uint8_t> out;
    out.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        // 1.0 scales to 32768 and is clamped to 32767; -1.0 gives -32768. The cast keeps the
        // two's-complement bits.
        long v = std::lround(static_cast<double>(samples[i]) * 32768.0);
        put16(out, static_cast<uint16_t>(std::clamp(v, -32768L, 32767L)));
    }
    // ok_ only ever turns false, so one failed write shows in close's result.
    ok_ = std::fwrite(out.data(), 1, out.size(), file_) == out.size() && ok_;
    data_bytes_ += out.size();
    const uint64_t bytes_per_second = static_cast<uint64_t>(rate_hz_) * channels_ * BitsPerSample / 8;
    // For example, 44100 Hz stereo moves 176400 bytes a second, so the header is rewritten after
    // each 352800 bytes since the last one.
    if (data_bytes_ - header_bytes_ >= HeaderEverySeconds * bytes_per_second) put_header();
}

// The sizes of the data so far; the file is flushed, so that a player can
// take it up to here.
void WavWriter::put_header()
{
    std::vector<uint8_t> h = header(rate_hz_, channels_, static_cast<uint32_t>(data_bytes_));
    // The writer seeks back to the end afterward so that later writes append.
    ok_ = std::fseek(file_, 0, SEEK_SET) == 0 && ok_;
    ok_ = std::fwrite(h.data(), 1, h.size(), file_) == h.size() && ok_;
    ok_ = std::fseek(file_, 0, SEEK_END) == 0 && ok_;
    ok_ = std::fflush(file_) == 0 && ok_;
    header_bytes_ = data_bytes_;
}

bool WavWriter::close()
{
    if (!file_) return ok_;
    // The header holds the final sizes before fclose.
    put_header();
    ok_ = std::fclose(file_) == 0 && ok_;
    file_ = nullptr;
    return ok_;
}

}  // namespace host
