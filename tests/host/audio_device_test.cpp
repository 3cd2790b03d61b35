// The window host's sound devices, through SDL's disk driver: what is played
// lands in a file, and the capture device reads one.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include <unistd.h>

#include "host/audio_sdl.h"
#include "host/audio_setup.h"

using machine::AudioChannel;

namespace {

class AudioDevice : public ::testing::Test {
protected:
    AudioDevice()
    {
        folder = std::filesystem::temp_directory_path() / ("sondax-device-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::vector<uint8_t> input(44100 * 2 * 4, 200);  // 4 s of unsigned 8-bit stereo at level 200
        std::ofstream((folder / "in.raw").string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(input.data()), input.size());
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (folder / "out.raw").c_str(), 1);
        setenv("SDL_DISKAUDIOFILEIN", (folder / "in.raw").c_str(), 1);
    }
    ~AudioDevice() override
    {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIOFILEIN");
        std::filesystem::remove_all(folder);
    }

    // Machine time in window mode: host time from the machine's start.
    int64_t machine_ns() const
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    }

    // A frame within 1 % of full scale of `level` (the output's AC coupling
    // lets a held level fade).
    bool played(float level) const
    {
        std::ifstream in((folder / "out.raw").string(), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (size_t at = 0; at + sizeof(float) <= bytes.size(); at += sizeof(float)) {
            float v;
            std::memcpy(&v, bytes.data() + at, sizeof v);
            if (std::fabs(v - level) < 0.01f) return true;
        }
        return false;
    }

    std::filesystem::path folder;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

TEST_F(AudioDevice, PlaysWhatTheDacHoldsAndHearsTheCaptureDevice)
{
    host::AudioOptions options;
    options.window = true;
    host::Audio audio = host::make_audio(options);
    audio.out->sample(machine_ns(), AudioChannel::Mono, 228, 1.0f);
    bool heard = false, captured = false;
    for (int i = 0; i < 150 && !(heard && captured); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        audio.out->advance(machine_ns());
        captured = captured || audio.in->sample(machine_ns(), AudioChannel::Left) == 200;
        heard = heard || played(100 / 128.0f);
    }
    EXPECT_TRUE(heard);
    EXPECT_TRUE(captured);
}

// Whether SDL's capture thread runs in this process (it takes its name
// once it has started: a new one is waited for a moment).
bool capturing()
{
    for (int look = 0; look < 50; ++look) {
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            std::string name;
            std::getline(std::ifstream(task.path() / "comm"), name);
            if (name.rfind("SDLAudioC", 0) == 0) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST_F(AudioDevice, CaptureClosesWhileNothingAsksAndOpensAgainForTheNextQuestion)
{
    host::AudioOptions options;
    options.window = true;
    host::Audio audio = host::make_audio(options);
    ASSERT_TRUE(capturing());
    audio.in->rest();
    EXPECT_TRUE(capturing()) << "closed before anything could ask";
    std::this_thread::sleep_for(std::chrono::nanoseconds(host::SdlCapture::KeepOpenNs)
                                + std::chrono::milliseconds(100));
    audio.in->rest();
    EXPECT_FALSE(capturing());
    bool captured = false;
    for (int i = 0; i < 150 && !captured; ++i) {
        captured = audio.in->sample(machine_ns(), AudioChannel::Left) == 200;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(captured);
    EXPECT_TRUE(capturing());
}

// A sound after the device has rested is heard, at the latency it started
// with, and nothing in it arrives after its moment was played.
TEST_F(AudioDevice, SoundAfterARestIsHeardInTime)
{
    host::AudioOptions options;
    options.window = true;
    host::Audio audio = host::make_audio(options);
    ASSERT_NE(audio.device, nullptr);
    audio.out->sample(machine_ns(), AudioChannel::Mono, 128, 1.0f);
    std::this_thread::sleep_for(std::chrono::nanoseconds(host::SdlPlayback::RestAfterNs) * 3 / 2);
    audio.out->sample(machine_ns(), AudioChannel::Mono, 228, 1.0f);
    bool heard = false;
    for (int i = 0; i < 150 && !heard; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        audio.out->advance(machine_ns());
        heard = played(100 / 128.0f);
    }
    EXPECT_TRUE(heard);
    EXPECT_EQ(audio.device->late_samples(), 0u);
    EXPECT_EQ(audio.device->latency_ns(), host::SdlPlayback::StartLatencyNs);
}

TEST_F(AudioDevice, NoDeviceIsNotFatal)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    host::AudioOptions options;
    options.window = true;
    testing::internal::CaptureStderr();
    host::Audio audio = host::make_audio(options);
    std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
    EXPECT_NE(warning.find("warning:"), std::string::npos);
    audio.out->sample(0, AudioChannel::Mono, 1, 1.0f);
    EXPECT_EQ(audio.in->sample(0, AudioChannel::Mono), 127);
}

}  // namespace
