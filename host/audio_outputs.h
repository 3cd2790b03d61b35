// Where the machine's sound goes besides the audio device: an exact trace of
// every byte that reaches a DAC, a WAV file of what is heard, and a fan-out
// that hands each sample to all of them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/audio_render.h"
#include "host/audio_wav.h"
#include "machine/audio.h"

namespace host {

// One line a sample: "<us of machine time> <M|L|R> <value 0..255>".
class AudioTrace final : public machine::AudioOut {
public:
    explicit AudioTrace(const std::string& path);  // throws std::runtime_error
    ~AudioTrace() override;
    void sample(int64_t t_ns, machine::AudioChannel channel, uint8_t value, float gain) override;
    int64_t lead_ns() const override { return INT64_MAX; }  // any moment is written as it comes

private:
    // A minute of sound is more than a million lines: they are put together
    // by hand and written in blocks.
    static constexpr size_t BlockBytes = 1 << 16;
    static constexpr size_t LongestLine = 20 + sizeof " M 255\n";  // a 64-bit time with its sign
    void write_block();

    std::string path_;
    std::FILE* file_;
    std::vector<char> block_ = std::vector<char>(BlockBytes);
    size_t used_ = 0;
    bool ok_ = true;
};

// What is heard, as a 44100 Hz 16-bit stereo WAV file from machine time 0
// to the last moment the machine reported. In the window it makes the
// sound a little behind the machine's reports, as the audio device does,
// so that a sample stamped with a lagging program's time is heard at its
// moment.
class WavRecording final : public machine::AudioOut {
public:
    static constexpr int RateHz = 44100;
    static constexpr int64_t WindowLeadNs = 50'000'000;

    // lead_ns: how far behind the reported machine time the sound is made.
    explicit WavRecording(const std::string& path, int64_t lead_ns = 0);  // throws std::runtime_error
    ~WavRecording() override;
    void sample(int64_t t_ns, machine::AudioChannel channel, uint8_t value, float gain) override;
    void advance(int64_t t_ns) override;
    void set_low_pass(int64_t t_ns, int cutoff_hz) override;
    int64_t lead_ns() const override { return lead_ns_; }

private:
    static constexpr size_t BatchSamples = 8192;
    void write_frames(size_t at_least);

    std::string path_;
    int64_t lead_ns_;
    HeardSound heard_{RateHz};
    WavWriter writer_;
    int64_t last_ns_ = 0;
};

class AudioFanOut final : public machine::AudioOut {
public:
    void add(std::unique_ptr<machine::AudioOut> out) { outs_.push_back(std::move(out)); }
    void sample(int64_t t_ns, machine::AudioChannel channel, uint8_t value, float gain) override;
    void advance(int64_t t_ns) override;
    void set_low_pass(int64_t t_ns, int cutoff_hz) override;
    int64_t lead_ns() const override;  // the least of all
    uint64_t samples() const { return samples_; }

private:
    std::vector<std::unique_ptr<machine::AudioOut>> outs_;
    uint64_t samples_ = 0;
};

}  // namespace host
