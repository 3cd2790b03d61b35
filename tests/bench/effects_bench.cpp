// The effects on one hour of sound at 22,050 Hz (79,380,000 bytes, mono),
// against SoX's nearest effect on the same bytes as a raw file and against a
// plain copy of the same bytes. tools/bench_effects.sh prints the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "effects/change_volume.h"
#include "effects/echo.h"
#include "effects/enhance_high.h"
#include "effects/fade.h"
#include "effects/half_wave_high_pass.h"
#include "effects/half_wave_low_pass.h"
#include "effects/hall.h"
#include "effects/maximise.h"
#include "effects/reverse.h"
#include "effects/robot.h"
#include "effects/sign_flip.h"
#include "effects/slow_down.h"
#include "effects/speed_up.h"
#include "effects/trim_silence.h"

namespace {

// Every effect runs over [0, HourBytes), and Count reports this many bytes per iteration, so
// effects, plain copy and SoX are rated on equal amounts.
constexpr uint32_t HourBytes = 79380000;  // 3600 s at 22,050 Hz, mono
// Handed as the last settings field to Echo, Hall and Robot; the SoX commands name the same rate
// in their raw-format options.
constexpr uint32_t HourRateHz = 22050;
constexpr uint32_t SpareBytes = 65536;  // room for the longest delay behind the sound

// A sound with every byte value in it, the same bytes as HOUR.RAW for SoX,
// and a second buffer for the plain copy. Made at first use.
struct HourOfSound {
    // Temporary folder for HOUR.RAW and the SOX.RAW that SoX writes; the destructor removes it.
    std::filesystem::path folder;
    // bytes holds the hour followed by SpareBytes zero bytes that the constructor never writes;
    // copy is the target of the plain-copy benchmark.
    std::vector<uint8_t> bytes, copy;

    HourOfSound()
        : bytes(HourBytes + SpareBytes),
          copy(HourBytes + SpareBytes, 0)
    {
        // A linear congruential generator started at 1, so every run builds identical bytes.
        uint32_t seed = 1;
        for (uint32_t i = 0; i < HourBytes; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The generator's top byte, centred on 128 and scaled by ((i / 5000) % 8) eighths; the
            // scale steps from 0/8 to 7/8 every 5000 bytes and repeats every 40,000, so bytes 0 to
            // 4999 are all 128.
            bytes[i] = static_cast<uint8_t>(128 + ((seed >> 24) - 128) * ((i / 5000) % 8) / 8);
        }
        folder = std::filesystem::temp_directory_path() / ("sondax-bench-effects-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::FILE* file = std::fopen(path("HOUR.RAW").c_str(), "wb");
        // Only the sound goes to the file, not the spare tail, so SoX reads exactly the hour.
        std::fwrite(bytes.data(), 1, HourBytes, file);
        std::fclose(file);
    }
    ~HourOfSound()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string path(const char* name) const { return (folder / name).string(); }
    // A fresh view of the same bytes; effects change them in place, so each iteration works on
    // what the previous one left.
    effect::Sound sound() { return {bytes.data(), static_cast<uint32_t>(bytes.size()), HourBytes}; }
};

HourOfSound& Hour()
{
    // Built on first use and shared by every benchmark, so the hour and HOUR.RAW are made once per
    // process.
    static HourOfSound hour;
    return hour;
}

// Bytes per second come from this figure; the SoX runs report the same figure, so their rates
// compare directly.
void Count(benchmark::State& state) { state.SetBytesProcessed(int64_t{HourBytes} * state.iterations()); }

template <class Effect>
void RunEffect(benchmark::State& state, Effect effect)
{
    HourOfSound& hour = Hour();
    for (auto _ : state) {
        // A new Sound each iteration, so any used length an effect set last time is not carried
        // over.
        effect::Sound sound = hour.sound();
        effect(sound);
        benchmark::DoNotOptimize(hour.bytes[HourBytes - 1]);
    }
    Count(state);
}

void BM_EffectsChangeVolume(benchmark::State& s)
{
    RunEffect(s, [](effect::Sound& sound) { effect::ChangeVolume(sound, 0, HourBytes, 100); });
}
void BM_EffectsFadeIn(benchmark::State& s)
{
    RunEffect(s, [](effect::Sound& sound) { effect::FadeIn(sound, 0, HourBytes); });
}
void BM_EffectsFadeOut(benchmark::State& s)
{
    RunEffect(s, [](effect::Sound& sound) { effect::FadeOut(sound, 0, HourBytes); });
}
void BM_EffectsMaximise(benchmark::State& s)
{
    RunEffect(s, [](effect::Sound& sound) { effect::Maximise(sound, 0, HourBytes); });
}
void BM_EffectsReverse(benchmark::State& s)
{
    RunEffect(s, [](effect::Sound& sound) { effect::Reverse(sound, 0, HourBytes - 1); });
}
void BM_EffectsFlipSign(benchmark::State& s)
{
    RunEffect(s, [](effect::Sound& sound) { effect::FlipSign(sound, 0, HourBytes); });
}
void BM_EffectsEcho(benchmark::State& s)
{
    // A 300 ms delay and one pass, the same as the edit state's default Echo settings.
    RunEffect(s, [](effect::Sound& sound) { effect::Echo(sound, 0, HourBytes, {300, 1, 0, HourRateHz}); });
}
void BM_EffectsHall(benchmark::State& s)
{
    RunEffect(s, [](effect::Sound& sound) { effect::Hall(sound, 0, HourBytes, {0, HourRateHz}); });
}
void BM_EffectsRobot(benchmark::State& s)
{
    // The same 300 and 1 as the edit state's default Robot settings.
    RunEffect(s, [](effect::Sound& sound) { effect::Robot(sound, 0, HourBytes, {300, 1, 0, HourRateHz}); });
}

void BM_EffectsHighPass(benchmark::State& s)
{
    RunEffect(s, [](effect::Sound& sound) { effect::HighPass(sound, 0, HourBytes, 5); });
}
void BM_EffectsLowPass(benchmark::State& s)
{
    RunEffect(s, [](effect::Sound& sound) { effect::LowPass(sound, 0, HourBytes, 35); });
}
void BM_EffectsEnhanceHigh(benchmark::State& s)
{
    RunEffect(s, [](effect::Sound& sound) { effect::EnhanceHigh(sound, 0, HourBytes, 5); });
}
void BM_EffectsTrimSilence(benchmark::State& s)
{
    RunEffect(s, [](effect::Sound& sound) { effect::TrimSilence(sound, 0, HourBytes, 4); });
}
void BM_EffectsSpeedUp(benchmark::State& s)
{
    RunEffect(s, [](effect::Sound& sound) { effect::SpeedUp(sound, 0, HourBytes); });
}

// Slowing the whole hour down needs a ninth more room and a clip buffer as
// long as the sound.
void BM_EffectsSlowDown(benchmark::State& state)
{
    // Its own copy of the hour, made outside the timed loop.
    std::vector<uint8_t> bytes(Hour().bytes.begin(), Hour().bytes.begin() + HourBytes);
    // A ninth more room: 8,820,000 bytes of 127, the silence byte, behind the sound's 79,380,000.
    bytes.resize(HourBytes + HourBytes / 9, 127);
    std::vector<uint8_t> clipBytes(HourBytes);
    for (auto _ : state) {
        // The used length is reset to HourBytes each time, so each iteration slows the first
        // HourBytes bytes of what the previous one left.
        effect::Sound sound{bytes.data(), static_cast<uint32_t>(bytes.size()), HourBytes};
        effect::Sound clip{clipBytes.data(), HourBytes, 0};
        // A false result from SlowDown marks the benchmark as failed.
        if (!effect::SlowDown(sound, clip, 0, HourBytes)) state.SkipWithError("refused");
        benchmark::DoNotOptimize(bytes[HourBytes - 1]);
    }
    Count(state);
}

void BM_EffectsPlainCopy(benchmark::State& state)
{
    HourOfSound& hour = Hour();
    for (auto _ : state) {
        // The baseline: one memcpy of the hour, with no sample arithmetic.
        std::memcpy(hour.copy.data(), hour.bytes.data(), HourBytes);
        benchmark::DoNotOptimize(hour.copy[HourBytes - 1]);
    }
    Count(state);
}

// SoX reading HOUR.RAW, running one effect and writing the result.
void RunSox(benchmark::State& state, const std::string& effect)
{
    // Without sox on the path, the benchmark is skipped rather than timed.
    if (std::system("command -v sox >/dev/null 2>&1") != 0) {
        state.SkipWithError("sox is not installed");
        return;
    }
    HourOfSound& hour = Hour();
    // Raw files carry no header, so the rate, the unsigned 8-bit encoding and the single channel
    // are named for both input and output.
    const std::string raw = "-t raw -r 22050 -e unsigned -b 8 -c 1 ";
    const std::string command
        = "sox -V1 " + raw + "'" + hour.path("HOUR.RAW") + "' " + raw + "'" + hour.path("SOX.RAW") + "' " + effect;
    for (auto _ : state) {
        // Each iteration is a whole SoX process: start-up, reading HOUR.RAW, the effect and
        // writing SOX.RAW.
        if (std::system(command.c_str()) != 0) state.SkipWithError("sox failed");
    }
    Count(state);
}

void BM_EffectsSoxVol(benchmark::State& s) { RunSox(s, "vol 1.5"); }
// A linear fade-in over all 3600 seconds, set against FadeIn.
void BM_EffectsSoxFade(benchmark::State& s) { RunSox(s, "fade t 3600"); }
void BM_EffectsSoxNorm(benchmark::State& s) { RunSox(s, "norm"); }
void BM_EffectsSoxReverse(benchmark::State& s) { RunSox(s, "reverse"); }
// Input gain 0.8, output gain 0.9 and one 300 ms delay with decay 0.5, near Echo's 300 ms.
void BM_EffectsSoxEcho(benchmark::State& s) { RunSox(s, "echo 0.8 0.9 300 0.5"); }
void BM_EffectsSoxReverb(benchmark::State& s) { RunSox(s, "reverb"); }
void BM_EffectsSoxHighpass(benchmark::State& s) { RunSox(s, "highpass 500"); }
void BM_EffectsSoxLowpass(benchmark::State& s) { RunSox(s, "lowpass 2000"); }
void BM_EffectsSoxTreble(benchmark::State& s) { RunSox(s, "treble 6"); }
void BM_EffectsSoxSilence(benchmark::State& s) { RunSox(s, "silence 1 0.1 1% -1 0.5 1%"); }
void BM_EffectsSoxSpeedUp(benchmark::State& s) { RunSox(s, "speed 1.1"); }
// Speed 0.9 makes the sound 1/0.9 times as long, about a ninth more, the room SlowDown is given.
void BM_EffectsSoxSlowDown(benchmark::State& s) { RunSox(s, "speed 0.9"); }

}  // namespace

// Wall-clock time, so the effects are measured the same way as the SoX runs, whose work happens in
// a child process.
BENCHMARK(BM_EffectsChangeVolume)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EffectsFadeIn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EffectsFadeOut)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EffectsMaximise)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EffectsReverse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EffectsFlipSign)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EffectsEcho)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EffectsHall)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EffectsRobot)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EffectsHighPass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EffectsLowPass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EffectsEnhanceHigh)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EffectsTrimSilence)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EffectsSpeedUp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EffectsSlowDown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EffectsPlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
// One iteration each, since every run starts a SoX process over the whole 79 MB file.
BENCHMARK(BM_EffectsSoxVol)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_EffectsSoxFade)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_EffectsSoxNorm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_EffectsSoxReverse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_EffectsSoxEcho)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_EffectsSoxReverb)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_EffectsSoxHighpass)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_EffectsSoxLowpass)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_EffectsSoxTreble)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_EffectsSoxSilence)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_EffectsSoxSpeedUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_EffectsSoxSlowDown)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
