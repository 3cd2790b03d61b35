/*
 * Builds the machine's audio inputs from a source string and works out their samples. make_input
 * picks silence, a tone whose frequency parse_tone_hz checks, or a WAV sound read whole. ToneIn
 * derives each byte from the sine's phase at the asked machine time, and WavIn maps that time to a
 * frame of the loaded sound. Both treat negative times as zero.
 */
#include "host/audio_inputs.h"

#include <cmath>
#include <stdexcept>

namespace host {

namespace {

constexpr int64_t NsPerSecond = 1'000'000'000;
constexpr int MaxToneHz = 100000;

}  // namespace

// std::stoi throws when there are no digits or the number overflows int; the catch turns that into
// used = 0, so one message covers every bad case. used != text.size() refuses trailing text:
// "440x" parses as 440 with 3 of 4 characters used.
int parse_tone_hz(const std::string& text)
{
    size_t used = 0;
    int hz = 0;
    try {
        hz = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || hz < 1 || hz > MaxToneHz)
        throw std::runtime_error("bad --audio-in tone \"" + text + "\": a whole number of Hz from 1 to 100000");
    return hz;
}

// The phase is worked out in whole nanosecond-cycles, so a tone stays exact
// however long the machine runs.
uint8_t ToneIn::sample(int64_t t_ns, machine::AudioChannel)
{
    constexpr double TwoPi = 6.283185307179586;
    // Whole seconds hold whole cycles, so only the remainder matters; (ns into the second × hz)
    // mod 1 s is the elapsed part of a cycle, at most about 1e14, well inside int64. At 2.5 s and
    // 440 Hz: 500,000,000 × 440 mod 1e9 = 0, phase 0.
    int64_t cycle_ns = (t_ns < 0 ? 0 : t_ns) % NsPerSecond * hz_ % NsPerSecond;
    double phase = static_cast<double>(cycle_ns) / NsPerSecond;
    return static_cast<uint8_t>(std::lround(127.5 + 127.5 * std::sin(TwoPi * phase)));
}

uint8_t WavIn::sample(int64_t t_ns, machine::AudioChannel channel)
{
    if (t_ns < 0) t_ns = 0;
    int64_t rate = sound_.rate_hz;
    // Splitting into seconds and remainder keeps t × rate from overflowing on long runs: 1.5 s at
    // 22050 Hz gives 22050 + 11025 = 33075.
    uint64_t frame = static_cast<uint64_t>(t_ns / NsPerSecond * rate + t_ns % NsPerSecond * rate / NsPerSecond);
    if (frame >= sound_.frames()) return SilenceLevel;
    const uint8_t* at = sound_.samples.data() + frame * sound_.channels;
    if (sound_.channels == 1) return at[0];
    switch (channel) {
    case machine::AudioChannel::Left: return at[0];
    case machine::AudioChannel::Right: return at[1];
    case machine::AudioChannel::Mono: break;
    }
    // The mean rounds down: 255 and 0 give 127.
    return static_cast<uint8_t>((at[0] + at[1]) / 2);
}

std::unique_ptr<machine::AudioIn> make_input(const std::string& source)
{
    if (source == "silence") return std::make_unique<SilenceIn>();
    if (source.rfind(TonePrefix, 0) == 0)
        return std::make_unique<ToneIn>(parse_tone_hz(source.substr(TonePrefix.size())));
    return std::make_unique<WavIn>(read_wav(source));
}

}  // namespace host
