// Makes the demo sounds: a few short sounds synthesised here and written as
// Creative Voice Files with the editor's own writer, each with its
// description file for the file browser.
//
// Usage: make_demo_sounds OUTPUT_FOLDER
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/voc.h"
#include "machine/machine.h"
#include "platform/pc.h"
#include "state/edit_state.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// Samples in -1 .. 1, one vector a channel.
using Signal = std::vector<double>;

uint8_t ToSample(double value)
{
    const double scaled = std::floor(value * 127.0 + 128.0 + 0.5);
    return static_cast<uint8_t>(std::fmin(255.0, std::fmax(0.0, scaled)));
}

// A repeatable noise source (a linear congruential generator).
struct Noise {
    uint32_t state = 12345;
    double next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
};

// C major: C4, E4, G4, C5, swelling in and dying away.
Signal Chord(uint32_t rate)
{
    const double notes[] = {261.63, 329.63, 392.00, 523.25};
    Signal out(rate * 3 / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double envelope = std::fmin(1.0, t * 20.0) * std::exp(-1.8 * t);
        double sum = 0;
        for (double f : notes) sum += std::sin(2 * Pi * f * t) + 0.3 * std::sin(4 * Pi * f * t);
        out[i] = 0.22 * envelope * sum;
    }
    return out;
}

// A sine gliding from 100 Hz to 3200 Hz, evenly in pitch.
Signal Sweep(uint32_t rate)
{
    Signal out(rate * 2);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double progress = static_cast<double>(i) / out.size();
        phase += 2 * Pi * 100.0 * std::pow(32.0, progress) / rate;
        out[i] = 0.8 * std::sin(phase);
    }
    return out;
}

// One bar of eighths at 120 beats a minute, twice: kick, snare, hi-hat.
Signal Drums(uint32_t rate)
{
    const size_t eighth = rate / 4;
    Signal out(eighth * 16, 0.0);
    Noise noise;
    for (size_t step = 0; step < 16; ++step) {
        const bool kick = step % 4 == 0 || step == 6 || step == 14;
        const bool snare = step % 4 == 2;
        double phase = 0;
        for (size_t i = 0; i < eighth; ++i) {
            const double t = static_cast<double>(i) / rate;
            double v = 0.25 * noise.next() * std::exp(-60.0 * t);  // hi-hat on every eighth
            if (kick) {
                phase += 2 * Pi * (50.0 + 110.0 * std::exp(-30.0 * t)) / rate;
                v += 0.9 * std::sin(phase) * std::exp(-9.0 * t);
            }
            if (snare)
                v += 0.6 * noise.next() * std::exp(-18.0 * t) + 0.3 * std::sin(2 * Pi * 190 * t) * std::exp(-25.0 * t);
            out[step * eighth + i] = v;
        }
    }
    return out;
}

// Short beeps that jump between the left and the right channel.
std::vector<Signal> PingPong(uint32_t rate)
{
    const size_t beat = rate / 4;
    std::vector<Signal> out(2, Signal(beat * 8, 0.0));
    for (size_t b = 0; b < 8; ++b) {
        const double pitch = b % 2 ? 1318.5 : 880.0;
        for (size_t i = 0; i < beat; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double v = 0.8 * std::sin(2 * Pi * pitch * t) * std::exp(-14.0 * t);
            out[b % 2][b * beat + i] = v;
            out[1 - b % 2][b * beat + i] = 0.25 * v;  // a little crosstalk
        }
    }
    return out;
}

// Puts the channels, interleaved, into the edit buffer and saves them.
void Save(const char* name, const std::vector<Signal>& channels, uint32_t rate)
{
    const size_t frames = channels[0].size();
    ES.Stereo = channels.size() == 2 ? 1 : 0;
    size_t at = 0;
    for (size_t i = 0; i < frames; ++i)
        for (const Signal& channel : channels) ES.VOCp[at++] = ToSample(channel[i]);
    if (VOCsave(name, 0, static_cast<uint32_t>(at), rate) != 0)
        throw std::runtime_error(std::string("cannot write ") + name);
}

// NAME._OC: the description, 36 characters and a zero byte.
void Describe(const char* name, const char* text)
{
    char description[37];
    std::snprintf(description, sizeof description, "%-36.36s", text);
    std::FILE* file = platform::pc().dos_open(name, "wb");
    if (!file) throw std::runtime_error(std::string("cannot write ") + name);
    std::fwrite(description, 1, sizeof description, file);
    std::fclose(file);
}

void MakeAll()
{
    Save("C:\\CHORD.VOC", {Chord(22050)}, 22050);
    Describe("C:\\CHORD._OC", "C-Dur-Akkord, 22050 Hz mono");
    Save("C:\\SWEEP.VOC", {Sweep(10000)}, 10000);
    Describe("C:\\SWEEP._OC", "Sinus-Sweep 100 bis 3200 Hz");
    Save("C:\\DRUMS.VOC", {Drums(10000)}, 10000);
    Describe("C:\\DRUMS._OC", "Schlagzeug-Loop, 120 bpm");
    Save("C:\\PINGPONG.VOC", PingPong(11025), 11025);
    Describe("C:\\PINGPONG._OC", "Ping-Pong links/rechts, stereo");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_sounds OUTPUT_FOLDER\n");
        return 64;
    }
    try {
        machine::Options options;
        options.virtual_time = true;
        options.card = machine::CardModel::None;
        options.drives[2] = argv[1];
        options.start_directory = argv[1];
        machine::Machine pc(options, nullptr, nullptr);
        platform::install(&pc);
        ES.VOClength = 200000;
        ES.VOCp = static_cast<uint8_t*>(std::calloc(ES.VOClength, 1));
        ES.SaveHeader = 1;
        MakeAll();
        pc.dos_remove("C:\\SONDAX##.$$$");  // the machine's DMA block file is no demo
        ResetEditState();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_demo_sounds: %s\n", error.what());
        return 70;
    }
    return 0;
}
