// WAV files: reading 8- and 16-bit PCM (mono or stereo, any rate) with a
// small RIFF chunk walker, and writing 16-bit PCM frames with the header
// sizes put right every few seconds of sound and when the file is closed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace host {

struct WavSound {
    int rate_hz = 0;
    int channels = 0;              // 1 or 2
    std::vector<uint8_t> samples;  // unsigned 8-bit, interleaved left, right
    size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Throws std::runtime_error with a one-line reason.
WavSound read_wav(const std::string& path);

class WavWriter {
public:
    static constexpr int BitsPerSample = 16;

    // Throws std::runtime_error when the file cannot be created.
    WavWriter(const std::string& path, int rate_hz, int channels);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Interleaved samples in -1 .. 1.
    void write(const float* samples, size_t count);
    // Puts the sizes into the header and closes the file; later writes are
    // dropped. False when anything could not be written.
    bool close();

private:
    static constexpr uint64_t HeaderEverySeconds = 2;
    void put_header();

    std::FILE* file_ = nullptr;
    int rate_hz_;
    int channels_;
    uint64_t data_bytes_ = 0;
    uint64_t header_bytes_ = 0;  // the data size the header gives
    bool ok_ = true;
};

}  // namespace host
