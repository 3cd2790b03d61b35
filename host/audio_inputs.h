// What the card's input and the A/D port hear: a WAV file (played once from
// machine time 0, silence after its end), a sine tone, or silence.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/audio_wav.h"
#include "machine/audio.h"

namespace host {

constexpr uint8_t SilenceLevel = 127;  // the editor's own silence

class SilenceIn final : public machine::AudioIn {
public:
    uint8_t sample(int64_t, machine::AudioChannel) override { return SilenceLevel; }
};

// A full-scale 8-bit sine of a whole number of hertz.
class ToneIn final : public machine::AudioIn {
public:
    explicit ToneIn(int hz)
        : hz_(hz)
    {
    }
    uint8_t sample(int64_t t_ns, machine::AudioChannel channel) override;

private:
    int hz_;
};

// Each side of a stereo file goes to its channel, their mean to mono; a mono
// file is heard on every channel.
class WavIn final : public machine::AudioIn {
public:
    explicit WavIn(WavSound sound)
        : sound_(std::move(sound))
    {
    }
    uint8_t sample(int64_t t_ns, machine::AudioChannel channel) override;

private:
    WavSound sound_;
};

constexpr std::string_view TonePrefix = "tone:";

// The HZ of "tone:HZ". Throws std::runtime_error with a one-line reason
// unless it is a whole number from 1 to 100000.
int parse_tone_hz(const std::string& text);

// "silence", "tone:HZ" or a WAV file name. Throws std::runtime_error with a
// one-line reason for a bad tone or an unreadable file.
std::unique_ptr<machine::AudioIn> make_input(const std::string& source);

}  // namespace host
