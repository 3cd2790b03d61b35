/*
 * Builds the seed files the reader fuzzers start from. VocSeeds and WavSeeds put files together
 * with the builder helpers, one of them changed by a byte after it is built. SndfileSeeds has
 * libsndfile encode a short generated signal into memory in each of a list of container and codec
 * pairs. MemoryFile supplies the virtual I/O callbacks libsndfile writes through, and Written
 * opens, writes and closes around them and returns the bytes. A format the linked libsndfile will
 * not open for writing yields an empty buffer and is dropped from the seeds.
 */
#include "tests/fuzz/seeds.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

std::vector<Bytes> VocSeeds()
{
    // The seed is built whole first, so only the one byte changed below differs from what the
    // builder writes.
    Bytes short_length = Voc({Type9(44100, 16, 2, 4, Ramp(64))});
    short_length[27] -= 8;  // the known writer's type 9 length
    return {
        Voc({Type1(131, Ramp(200))}),
        Voc({Type8(59731, 1), VocBlock(5, Bytes(7, 'x')), Type1(0x10, Ramp(100))}),
        Voc({Type1(131, Ramp(50)), SilenceBlock(300), VocBlock(2, Ramp(40)), VocBlock(6, {3, 0}), VocBlock(7, {})}),
        Voc({VocBlock(4, {1, 0}), Type9(2000, 8, 1, 0, Ramp(80)), VocBlock(2, Ramp(9))}),
        Voc({Type9(22050, 16, 1, 4, Ramp(120)), VocBlock(2, Ramp(30))}),
        short_length,
        Voc({Type1(131, Ramp(5000))}, false),
        Ramp(700),  // raw
    };
}

std::vector<Bytes> WavSeeds()
{
    return {
        Wav(1, 8000, 8, Ramp(300)),
        Wav(2, 22050, 16, Ramp(400)),
        Wav(1, 44100, 24, Ramp(300)),
        Wav(2, 96000, 32, Ramp(256)),
        Wav(1, 48000, 32, Ramp(256), 3),
        Riff("WAVE", {ExtensibleFormatChunk(1, 2, 44100, 16), Chunk("data", Ramp(200))}),
        Riff("WAVE",
             {Chunk("LIST", Bytes(13, 'i')), FormatChunk(1, 1, 11025, 8), Chunk("fact", Bytes(4, 0)),
              Chunk("data", Ramp(5000))}),
    };
}

namespace {

// A file libsndfile writes into memory.
struct MemoryFile {
    Bytes bytes;
    // The position shared by Seek, Read, Write and Tell; a seek may leave it past the end of
    // bytes.
    sf_count_t at = 0;

    // libsndfile hands back the user pointer given to sf_open_virtual, here the address of the
    // MemoryFile in Written.
    static MemoryFile& Of(void* user) { return *static_cast<MemoryFile*>(user); }
    static sf_count_t Length(void* user) { return static_cast<sf_count_t>(Of(user).bytes.size()); }
    static sf_count_t Seek(sf_count_t offset, int whence, void* user)
    {
        MemoryFile& file = Of(user);
        // SEEK_SET counts from 0, SEEK_CUR from the position, anything else from the end; a
        // negative result is clamped, so seeking -10 from position 4 leaves the position at 0.
        const sf_count_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.at : Length(user);
        file.at = std::max<sf_count_t>(0, from + offset);
        return file.at;
    }
    static sf_count_t Read(void* into, sf_count_t count, void* user)
    {
        MemoryFile& file = Of(user);
        // Never more than count and never negative: with 100 bytes and the position at 90, a read
        // of 32 returns 10, and a position past the end returns 0.
        const sf_count_t n = std::clamp<sf_count_t>(Length(user) - file.at, 0, count);
        if (n > 0) std::memcpy(into, file.bytes.data() + file.at, static_cast<size_t>(n));
        file.at += n;
        return n;
    }
    static sf_count_t Write(const void* from, sf_count_t count, void* user)
    {
        MemoryFile& file = Of(user);
        // A write reaching past the end grows the buffer first, which also fills any gap left by a
        // seek beyond the end.
        if (file.bytes.size() < static_cast<size_t>(file.at + count))
            file.bytes.resize(static_cast<size_t>(file.at + count));
        std::memcpy(file.bytes.data() + file.at, from, static_cast<size_t>(count));
        file.at += count;
        return count;
    }
    static sf_count_t Tell(void* user) { return Of(user).at; }
};

// frames frames of a tone in format, or nothing when libsndfile cannot write it.
Bytes Written(int format, int channels, int rate, int frames)
{
    // The callbacks go in the order of SF_VIRTUAL_IO's fields: length, seek, read, write, tell.
    SF_VIRTUAL_IO io = {MemoryFile::Length, MemoryFile::Seek, MemoryFile::Read, MemoryFile::Write, MemoryFile::Tell};
    MemoryFile file;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (sound == nullptr) return {};
    std::vector<short> samples(static_cast<size_t>(frames * channels));
    // Each sample is i * 2311 mod 40000 less 20000, within -20000..19999; for i = 20 that is 46220
    // mod 40000 = 6220, giving -13780.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<short>((i * 2311 % 40000) - 20000);
    // samples holds frames * channels interleaved values, and sf_writef_short counts in frames.
    sf_writef_short(sound, samples.data(), frames);
    // The bytes are only taken after sf_close, which finishes the file.
    sf_close(sound);
    return file.bytes;
}

}  // namespace

std::vector<Bytes> SndfileSeeds()
{
    struct Seed {
        int format, channels, rate, frames;
    };
    static constexpr Seed seeds[] = {
        // clang-format off
        {SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 1, 8000, 300},     {SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 44100, 200},
        {SF_FORMAT_AIFF | SF_FORMAT_ULAW, 1, 8000, 200},       {SF_FORMAT_SVX | SF_FORMAT_PCM_S8, 1, 16000, 300},
        {SF_FORMAT_SVX | SF_FORMAT_PCM_S8, 2, 16000, 200},     {SF_FORMAT_AU | SF_FORMAT_PCM_16, 1, 22050, 200},
        {SF_FORMAT_W64 | SF_FORMAT_PCM_U8, 2, 11025, 200},     {SF_FORMAT_CAF | SF_FORMAT_PCM_24, 1, 48000, 200},
        {SF_FORMAT_RF64 | SF_FORMAT_FLOAT, 2, 96000, 100},     {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 4, 44100, 300},
        {SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050, 2000},    {SF_FORMAT_OGG | SF_FORMAT_OPUS, 2, 48000, 2000},
        // clang-format on
        {SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1, 22050, 2000},
    };
    std::vector<Bytes> files;
    // How many seeds come back depends on which formats the linked libsndfile can encode.
    for (const Seed& seed : seeds)
        if (Bytes file = Written(seed.format, seed.channels, seed.rate, seed.frames); !file.empty())
            files.push_back(std::move(file));
    return files;
}
