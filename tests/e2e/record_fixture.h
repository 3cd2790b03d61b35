// The real executable set up for recording: a SoundBlaster Pro at 10000 Hz
// (the card's time constant gives exactly 100 us a byte) with its input
// filter off, a small edit buffer, and helpers for input WAV files, buffer
// dumps and audio traces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/editor_fixture.h"

namespace e2e {

struct RecordSetup {
    uint32_t edit_bytes = 20000;
    const char* in_card = "SoundBlasterPro";
    const char* input_transfer = "DMA";
    const char* output_transfer = "CPU";
    uint32_t sample_rate = 10000;
};

struct TraceLine {
    int64_t us;
    char channel;
    int value;
};

class RecordRun : public EditorTest {
protected:
    static constexpr uint32_t Chunk = 640;

    void configure(const RecordSetup& setup)
    {
        write("SONDAX.INI",
              "EditSize=" + std::to_string(setup.edit_bytes)
                  + "\nBufferSize=1000\nDrive=c:\nINSoundCard=" + setup.in_card
                  + "\nOUTSoundCard=SoundBlasterPro\nSB-DMAChannel=1\nINPortAdress=300\n"
                    "SampleRate="
                  + std::to_string(setup.sample_rate) + "\nRec-Filter=off\nInputTransfer=" + setup.input_transfer
                  + "\nOutputTransfer=" + setup.output_transfer + "\n");
    }

    // An 8-bit PCM WAV file; stereo samples are interleaved left, right.
    void write_wav(const std::string& name, const std::vector<uint8_t>& samples, uint32_t rate, uint16_t channels)
    {
        std::string wav = "RIFF";
        auto u32 = [&wav](uint32_t v) {
            for (int i = 0; i < 4; ++i) wav += static_cast<char>(v >> 8 * i);
        };
        auto u16 = [&wav](uint16_t v) {
            wav += static_cast<char>(v);
            wav += static_cast<char>(v >> 8);
        };
        const auto bytes = static_cast<uint32_t>(samples.size());
        u32(36 + bytes);
        wav += "WAVEfmt ";
        u32(16);
        u16(1);
        u16(channels);
        u32(rate);
        u32(rate * channels);
        u16(channels);
        u16(8);
        wav += "data";
        u32(bytes);
        wav.append(samples.begin(), samples.end());
        write(name, wav);
    }

    std::vector<uint8_t> bytes(const std::string& name) const
    {
        const std::string text = read(name);
        return {text.begin(), text.end()};
    }

    std::vector<TraceLine> trace(const std::string& name) const
    {
        std::vector<TraceLine> lines;
        std::istringstream in(read(name));
        TraceLine line;
        while (in >> line.us >> line.channel >> line.value) lines.push_back(line);
        return lines;
    }

    // Each byte of [from, to) is the one before it plus one, modulo `cycle`.
    static bool ramp(const std::vector<uint8_t>& b, size_t from, size_t to, int cycle = 251)
    {
        for (size_t i = from + 1; i < to && i < b.size(); ++i)
            if (b[i] != (b[i - 1] + 1) % cycle) return false;
        return to <= b.size();
    }

    // Runs sox with these arguments in the folder.
    Outcome run_sox(const std::string& args)
    {
        const int status = std::system(("cd '" + folder.string() + "' && sox " + args + " >sox.out 2>sox.err").c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read("sox.out"), read("sox.err")};
    }

    static uint32_t number(const Dump& d, const std::string& name)
    {
        const auto it = d.find(name);
        return it == d.end() ? 0xFFFFFFFFu : static_cast<uint32_t>(std::stoul(it->second));
    }
};

// value(i) = i mod 251 for `seconds` at `rate`.
inline std::vector<uint8_t> ramp_samples(uint32_t rate, uint32_t seconds)
{
    std::vector<uint8_t> samples(rate * seconds);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i % 251);
    return samples;
}

}  // namespace e2e
